import QtQuick
import VESKO 1.0
import "../utils/AnalogSensors.js" as Rules

// Overlay of the speed sensor calibration on pulse input portN: the dash
// works out the sensor's correction against a true speed the user holds,
// either the satellite ground speed of this computer or phone (GPS mode) or
// 60 km/h read from another speedometer (reference mode). Closes on the
// dash's answer and on new settings.
BasicSimpleDialog {
    id: speedDialog
    objectName: "SpeedGpsCalibrationDialog"

    property int portN: 0
    property int currGpsSpeed: 0
    // the position source; tests give a stand-in with the same members
    property url positionSourceUrl: "qrc:/VESKO/qml/dialogs/GpsSpeedSource.qml"
    readonly property var positionSource: src.item
    // the source's error state has changed since it started
    property bool errorStateChanged: false
    // one rule wherever the mode is decided: a satellite source without error,
    // on a desktop computer only until its error state first changes
    readonly property bool isGpsAvailable: positionSource !== null
                                           && Rules.gpsModeOn(positionSource.methods, positionSource.errorPresent,
                                                              errorStateChanged, isMobile)

    property alias calibrateButton: calibrateButton
    property alias background: background

    onIsGpsAvailableChanged: {
        console.debug(AppLog.ui, "gps mode " + isGpsAvailable)
        if (!isGpsAvailable)
            currGpsSpeed = 0
    }

    function speedReported(metresPerSecond) {
        currGpsSpeed = isGpsAvailable ? Rules.kmhFromMps(metresPerSecond) : 0
    }

    function calibrate() {
        var speed = Rules.calibrationSpeed(isGpsAvailable, currGpsSpeed)
        var command = Rules.speedCommand(portN)
        console.debug(AppLog.ui, "speed calibration: command " + command + ", " + speed + " km/h")
        veskoKernel.sendToVeskoQueue(VeskoEnums.CommandMessage, command, speed)
    }

    Loader {
        id: src
        source: speedDialog.positionSourceUrl
    }

    Connections {
        target: src.item
        ignoreUnknownSignals: true
        function onSpeedReported(metresPerSecond) { speedDialog.speedReported(metresPerSecond) }
        function onErrorPresentChanged() { speedDialog.errorStateChanged = true }
    }

    Connections {
        target: veskoKernel
        function onNewConfigDownloadedFromVesko() { speedDialog.hideThisDialog() }
        function onNewSpeedInputCorrectionRecieved(num, value) { speedDialog.hideThisDialog() }
    }

    Rectangle {
        id: background
        objectName: "background"
        width: 0.7 * parent.width
        height: 0.7 * parent.height
        anchors.centerIn: parent
        color: "#F4F5F7"

        BasicLabel {
            id: text1
            objectName: "text1"
            anchors.top: parent.top
            anchors.topMargin: 34 * scaleX
            anchors.horizontalCenter: parent.horizontalCenter
            width: 0.9 * parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            color: "#1a1a1a"
            text: speedDialog.isGpsAvailable ? "калибровка датчика скорости по GPS с мобильного телефона"
                                             : "калибровка датчика скорости"
        }

        Item {
            id: leftHalf
            width: parent.width / 2
            height: parent.height
            BasicLabel {
                id: text3
                objectName: "text3"
                anchors.centerIn: parent
                width: 0.8 * parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                color: "#1a1a1a"
                font.pixelSize: Math.max(1, (speedDialog.isGpsAvailable ? 175 : 25) * scaleX)
                text: speedDialog.isGpsAvailable ? String(speedDialog.currGpsSpeed) : "встроенный gps не найден"
            }
        }

        Item {
            id: rightHalf
            x: parent.width / 2
            width: parent.width / 2
            height: parent.height
            Column {
                width: 0.8 * parent.width
                anchors.verticalCenter: parent.verticalCenter
                spacing: 50 * scaleX
                BasicLabel {
                    id: text2
                    objectName: "text2"
                    width: parent.width
                    wrapMode: Text.WordWrap
                    color: "#1a1a1a"
                    text: speedDialog.isGpsAvailable
                          ? "удерживайте равномерно скорость > 40 км/ч ( рекоммендуется 60) и нажмите кнопку калибровать"
                          : "с помощью, например, gps в мобильном телефоне или другого спидометра, удерживайте равномерно скорость 60 кмч и нажмите кнопку калибровать"
                }
                BasicButton {
                    id: calibrateButton
                    objectName: "calibrateButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Калибровать"
                    enabled: !speedDialog.isGpsAvailable || speedDialog.currGpsSpeed > 0
                    onClicked: speedDialog.calibrate()
                }
            }
        }
    }
}
