import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/WarningRules.js" as Rules

// The shift lights: whether the lamps are used, the red line, where the green,
// yellow and red lamps start (stepped or dragged on the scale) and whether the
// green and yellow stages take part; all held here and written into the engine
// speed sensor on "Сохранить". The LED brightness goes to the dash at once.
BasicDialog {
    id: warningDialog
    objectName: "RpmWarningDialog"

    readonly property TheSensorConfig tachoConfig: DevSettings.dash.sensors[VeskoEnums.EngineRpm_index]
    property int maxRpm: 7000
    readonly property int minRpm: Rules.minRpm(maxRpm)
    readonly property int visibleRpm: maxRpm - minRpm
    property int greenStart: 0
    property int yellowStart: 0
    property int redStart: 0
    // Opened from the dashboard a save applies at once; from a settings page it
    // leaves the apply to the page's header button.
    property bool applyOnSave: !insideSettingsStack

    readonly property real ps: AppStyle.pixelScale
    readonly property int h: redLineSpinBox.height
    readonly property bool narrowMobile: isMobile && isNarrowScreen
    readonly property real panelW: backgroundItem.width

    isModal: true
    showDialogButtons: true
    backgroundItemHeight: 650 * ps
    backgroundItem.radius: 10 * ps
    saveButton.onClicked: save()

    function setZones(z) {
        maxRpm = z.maxRpm
        greenStart = z.green
        yellowStart = z.yellow
        redStart = z.red
    }
    function zones() { return { maxRpm: maxRpm, green: greenStart, yellow: yellowStart, red: redStart } }

    function load() {
        var t = tachoConfig
        maxRpm = t.maxPossibleValue
        greenStart = t.preWarningValue
        yellowStart = t.warningValueMin
        redStart = t.warningValueMax
        greenEnableCheckBox.checked = t.isUseShiftLight
        yellowEnableCheckBox.checked = t.isWarningIfMore
        enableCheckBox.checked = t.isWarningEnable
        brightnessSlider.value = DevSettings.dash.commonSettings.shiftLightPwmDuty
        brightnessSlider.enabled = true
    }

    function save() {
        var t = tachoConfig
        var edits = [
            ["maxPossibleValue", maxRpm],
            ["preWarningValue", greenStart],
            ["warningValueMin", yellowStart],
            ["warningValueMax", redStart],
            ["isWarningIfMore", yellowEnableCheckBox.checked],
            ["isUseShiftLight", greenEnableCheckBox.checked],
            ["isWarningEnable", enableCheckBox.checked]
        ]
        if (t && Rules.changedFields(t, edits).length > 0) {
            DevSettings.dash.setSensorHasChanges(VeskoEnums.EngineRpm_index)
            for (var i = 0; i < edits.length; ++i)
                t[edits[i][0]] = edits[i][1]
            if (applyOnSave)
                veskoKernel.applyNewVeskoSettings()
        }
        destroyBasicDialog()
    }

    Connections {
        target: veskoKernel
        function onNewConfigDownloadedFromVesko() { warningDialog.destroyBasicDialog() }
    }

    Item {
        id: content
        parent: warningDialog.backgroundItem
        anchors.fill: parent

        // ---- captions ----
        BasicLabel {
            id: enableLabel
            x: content.width / 6 - width / 2
            y: 5 * height
            text: "Использовать лампы"
        }
        BasicLabel {
            id: redlineLabel
            x: (content.width - width) / 2
            y: 5 * height
            text: "Максимальные обороты "
        }
        BasicLabel {
            id: brightnessLabel
            objectName: "brightnessLabel"
            x: 5 * content.width / 6 - width / 2
            y: 5 * height
            text: "Яркость " + Math.round(brightnessSlider.value) + "%"
        }

        // ---- master switch, red line, brightness ----
        MySpinBox {
            id: redLineSpinBox
            objectName: "redLineSpinBox"
            width: 250 * warningDialog.ps
            x: (content.width - width) / 2
            y: redlineLabel.y + redlineLabel.height + height / 3
            spinStepSize: Rules.RedLineStep
            // the page bounds the steps itself; the box's own bounds only have to
            // let it show any stored red line as it is
            minimumValue: 0
            maximumValue: Rules.FieldMax
            value: warningDialog.maxRpm
            customBtnFunctions: true
            isTextInputAvailable: false
            plusButton.onClicked: warningDialog.setZones(Rules.redLinePlus(warningDialog.zones()))
            minusButton.onClicked: warningDialog.setZones(Rules.redLineMinus(warningDialog.zones()))
        }
        CheckBoxVesko {
            id: enableCheckBox
            objectName: "enableCheckBox"
            height: warningDialog.h
            width: 2.5 * height
            x: content.width / 6 - width / 2
            anchors.verticalCenter: redLineSpinBox.verticalCenter
        }
        Slider {
            id: brightnessSlider
            objectName: "brightnessSlider"
            from: 0
            to: 100
            stepSize: 10
            snapMode: Slider.SnapAlways
            enabled: false
            height: warningDialog.h
            width: 2 * brightnessLabel.width
            x: 5 * content.width / 6 - width / 2
            anchors.verticalCenter: redLineSpinBox.verticalCenter
            handle: Rectangle {
                readonly property real d: 0.85 * brightnessSlider.height
                x: brightnessSlider.leftPadding + brightnessSlider.visualPosition * (brightnessSlider.availableWidth - d)
                y: brightnessSlider.topPadding + (brightnessSlider.availableHeight - d) / 2
                width: d
                height: d
                radius: d / 2
                color: brightnessSlider.pressed ? "#f0f0f0" : "#ffffff"
                border.color: "#777"
            }
            onValueChanged: {
                if (enabled)
                    veskoKernel.setPwmDuty(value, 1, 1)
            }
        }

        // ---- the scale ----
        ShiftLightScale {
            id: shiftLightCustomSlider
            objectName: "shiftLightCustomSlider"
            h: warningDialog.h
            width: 0.9 * content.width
            x: (content.width - width) / 2
            y: redLineSpinBox.y + redLineSpinBox.height + (warningDialog.narrowMobile ? warningDialog.h / 2 : warningDialog.h)
            maxRpm: warningDialog.maxRpm
            greenStart: warningDialog.greenStart
            yellowStart: warningDialog.yellowStart
            redStart: warningDialog.redStart
            onStartMoved: function(zone, value) {
                if (zone === "green")
                    warningDialog.greenStart = value
                else if (zone === "yellow")
                    warningDialog.yellowStart = value
                else
                    warningDialog.redStart = value
            }
        }

        // ---- zone switches with their lamps ----
        readonly property real groupY: shiftLightCustomSlider.y + shiftLightCustomSlider.height
                                       + (warningDialog.narrowMobile ? 0 : 10 * warningDialog.ps)
        CheckBoxVesko {
            id: greenEnableCheckBox
            objectName: "greenEnableCheckBox"
            height: warningDialog.h
            width: 4.5 * height
            clip: true
            x: content.width / 6 - width / 2
            y: content.groupY
            text: "зеленые"
        }
        Lamp {
            objectName: "greenLamp"
            anchor: greenEnableCheckBox
            color: greenEnableCheckBox.checked ? "green" : "gray"
        }
        CheckBoxVesko {
            id: yellowEnableCheckBox
            objectName: "yellowEnableCheckBox"
            height: warningDialog.h
            width: 4.5 * height
            clip: true
            x: (content.width - width) / 2
            y: content.groupY
            text: "желтые"
        }
        Lamp {
            objectName: "yellowLamp"
            anchor: yellowEnableCheckBox
            color: yellowEnableCheckBox.checked ? "yellow" : "gray"
        }
        Text {
            id: redEnableCheckBox
            textFormat: Text.PlainText
            height: 0.8 * warningDialog.h
            width: 1.3 * contentWidth
            clip: true
            x: 5 * content.width / 6 - width / 2
            y: content.groupY + (warningDialog.h - height) / 2
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.family: cFontLoaderMediumItalic.name
            font.capitalization: Font.AllUppercase
            text: "красные"
        }
        Lamp {
            anchor: redEnableCheckBox
            color: "red"
        }

        // ---- zone starts ----
        readonly property real startsY: content.groupY + warningDialog.h
                                        + (warningDialog.narrowMobile ? warningDialog.h / 3 : warningDialog.h / 2)
        ZoneSpinBox {
            id: greenSpinBox
            objectName: "greenSpinBox"
            x: content.width / 6 - width / 2
            start: warningDialog.greenStart
            lo: warningDialog.minRpm
            hi: warningDialog.yellowStart - Rules.ZoneStep
            onStepped: function(v) { warningDialog.greenStart = v }
        }
        ZoneSpinBox {
            id: yellowSpinBox
            objectName: "yellowSpinBox"
            x: (content.width - width) / 2
            start: warningDialog.yellowStart
            lo: warningDialog.greenStart + Rules.ZoneStep
            hi: warningDialog.redStart - Rules.ZoneStep
            onStepped: function(v) { warningDialog.yellowStart = v }
        }
        ZoneSpinBox {
            id: redSpinBox
            objectName: "redSpinBox"
            x: 5 * content.width / 6 - width / 2
            start: warningDialog.redStart
            lo: warningDialog.yellowStart + Rules.ZoneStep
            hi: warningDialog.maxRpm - Rules.ZoneStep
            onStepped: function(v) { warningDialog.redStart = v }
        }
    }

    // A round lamp right of a switch or caption, half its height across.
    component Lamp: Rectangle {
        property Item anchor: null
        width: anchor ? anchor.height / 2 : 0
        height: width
        radius: width / 2
        opacity: 0.5
        x: anchor ? anchor.x + anchor.width : 0
        y: anchor ? anchor.y + (anchor.height - height) / 2 : 0
    }

    // A zone's start in steps of 50 within [lo, hi]; a held button repeats the
    // step. The box always shows the start, also one loaded out of order.
    component ZoneSpinBox: MySpinBox {
        id: zoneBox
        property int start: 0
        property int lo: 0
        property int hi: 0
        signal stepped(int v)
        width: 250 * warningDialog.ps
        y: content.startsY
        spinStepSize: Rules.ZoneStep
        customBtnFunctions: true
        isTextInputAvailable: false
        // the page bounds the steps; the box's own bounds never clamp what it shows
        minimumValue: 0
        maximumValue: Rules.FieldMax
        value: start
        onCustomStepRequested: function(direction) {
            var v = Rules.zoneStep(zoneBox.start, direction, zoneBox.lo, zoneBox.hi)
            if (v !== zoneBox.start)
                zoneBox.stepped(v)
        }
    }

    Component.onCompleted: {
        dialogTitle.text = "Лампы индикации оборотов"
        if (!tachoConfig) {
            destroyBasicDialog()
            return
        }
        load()
    }
    Component.onDestruction: warningDialogClosed()
}
