import QtQuick
import VESKO 1.0

// Side panel of the sensor sources page: the correction coefficient of a pulse
// input (stored per input, times 1000, in the extra settings) and, for the
// vehicle speed, its calibration against GPS speed with the dash.
SensorSidePanel {
    id: freqInputSettingsPopUp
    objectName: "freqInputSettingsPopUp"

    property VeskoSettings dash: null
    property int currentSensIndex: 0
    property int inputIndex: 0
    property alias freqCoeffFloatField: coefficientField

    readonly property real s: AppStyle.pixelScale
    readonly property string notOnlineText: "нет подключения к Vesko, калибровка возможна только при активном подключении и находясь в движении, со скоростью больше 30 км/ч, удерживая скорость примерно в одном значении"

    // Fills the field from the stored coefficient of the input and opens; the
    // field is still disabled then, so opening writes nothing.
    function open(sensorId, pulseInput) {
        currentSensIndex = sensorId
        inputIndex = pulseInput
        var stored = dash.extra.inputCaptureCorrection
        var value = pulseInput < stored.length ? Math.round(stored[pulseInput]) / 1000 : 0
        coefficientField.floatValue = value
        coefficientField.text = coefficientField.displayText(value)
        isActive = true
    }

    function writeCoefficient(value) {
        var stored = dash.extra.inputCaptureCorrection
        var whole = []
        for (var i = 0; i < stored.length; ++i)
            whole.push(stored[i])
        if (inputIndex >= whole.length)
            return
        whole[inputIndex] = Math.round(value * 1000)
        dash.extra.inputCaptureCorrection = whole
        dash.extraSettingsHasChanges = true
    }

    function calibrateSpeed() {
        if (veskoKernel.veskoStatus === VeskoEnums.VeskoOnline)
            createOverlay("qrc:/VESKO/qml/dialogs/SpeedGpsCalibrationDialog.qml", { portN: inputIndex })
        else
            infoDialog(notOnlineText)
    }

    width: 1.4 * calibrateSpeedBtn.width

    Column {
        width: 0.8 * parent.width
        anchors.horizontalCenter: parent.horizontalCenter
        y: 10 * freqInputSettingsPopUp.s
        spacing: 25 * freqInputSettingsPopUp.s

        BasicLabel {
            width: parent.width
            height: 15 * freqInputSettingsPopUp.s
            topPadding: 30 * freqInputSettingsPopUp.s
            font.pixelSize: 22 * freqInputSettingsPopUp.s
            color: "#1a1a1a"
            text: "Коеффициент:"
        }

        FloatTextField {
            id: coefficientField
            objectName: "freqCoeffFloatField"
            width: calibrateSpeedBtn.width
            anchors.horizontalCenter: parent.horizontalCenter
            floatFrom: 0
            floatTo: 1000
            floatDec: 3
            enabled: freqInputSettingsPopUp.isActive
            onValidFloatEntered: freqInputSettingsPopUp.writeCoefficient(floatValue)
        }

        BasicButton {
            id: calibrateSpeedBtn
            objectName: "calibrateSpeedBtn"
            anchors.horizontalCenter: parent.horizontalCenter
            text: AppStyle.isMobile ? "Калибровать по GPS" : "Калибровать"
            visible: freqInputSettingsPopUp.currentSensIndex === VeskoEnums.Speed_index
            onClicked: freqInputSettingsPopUp.calibrateSpeed()
        }
    }
}
