import QtQuick
import VESKO 1.0
import "../utils/SkinMath.js" as SkinMath

// The standard cell of the gauge screens: the sensor's short name over its
// value, flashing red after a tap. In the round screen of skin 0 the side cells
// show the big gear letter, the fuel tank or the AWD diagram instead.
BasicSensorItem {
    id: control

    property string labelsColor: "#4e4e53"
    readonly property bool roundScreenOfSkin0: veskoKernel.curSkinNum === 0 && veskoKernel.curSkinMode === 1
    readonly property bool bigGear: roundScreenOfSkin0 && (skinPos === 7 || skinPos === 8)
                                    && sensID === VeskoEnums.Gear_index
    readonly property bool fuelTank: roundScreenOfSkin0 && skinPos >= 6 && skinPos <= 8
                                     && sensID === VeskoEnums.FuelLevel_index
    readonly property bool awdIcon: roundScreenOfSkin0 && skinPos >= 6 && skinPos <= 8
                                    && sensID === VeskoEnums.AWD_Indicator_index
    readonly property bool standartIndicator: !bigGear && !fuelTank && !awdIcon

    x: 86
    y: 593
    width: 238
    height: 179

    Rectangle {
        id: bckG
        objectName: "warningBackground"
        anchors.fill: parent
        color: "#ff4747"
        opacity: 0
        visible: control.standartIndicator
    }
    BlinkPulse { target: bckG; blink: control.warningActive; peak: 1 }

    Item {
        anchors.fill: parent
        visible: control.standartIndicator

        SkinLabel {
            objectName: "nameLabel"
            y: 30.25 * scaleX
            width: control.width * 0.95
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            color: "#84868F"
            font.pixelSize: SkinMath.px(30 * scaleX)
            textFormat: Text.PlainText
            text: control.sensorName
        }
        SkinLabel {
            objectName: "valueLabel"
            y: 74 * scaleX
            width: control.width * 0.87
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            color: "#ffffff"
            font.pixelSize: SkinMath.px(control.width / 2.15)
            text: SkinMath.cellValueText(control.sensID, control.sensorValue, control.sensorValueFloat,
                                         control.isFloat, control.gearValues)
        }
    }

    SkinLabel {
        id: gear
        x: (control.width - contentWidth) / 2
        y: 25 * scaleX
        visible: control.bigGear
        font.pixelSize: SkinMath.px(165 * scaleX)
        color: "#ffffff"
        text: "N"
    }
    SkinLabel {
        id: gearLabel
        x: (control.width - contentWidth) / 2
        y: gear.y + 0.9 * gear.contentHeight + gear.topPadding / 2
        visible: control.bigGear
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: SkinMath.px(26 * scaleX)
        color: control.labelsColor
        textFormat: Text.PlainText
        text: DevSettings.dash.sensors[VeskoEnums.Gear_index].sensorName
    }

    Item {
        id: fuelGroup
        x: (control.width - width) / 2
        y: 10 * scaleX
        width: 105 * scaleX
        height: fIcon.height
        visible: control.fuelTank

        Image {
            id: fIcon
            width: parent.width
            height: width * 39 / 30
            sourceSize.width: Math.max(1, width)
            source: "qrc:/VESKO/images/skins/dash_vesko/round/fuellevel_back.svg"

            Image {
                readonly property int currValue: fIcon.height * control.sensorValue / 100
                x: 0
                y: fIcon.height - height
                width: fIcon.width
                height: Math.max(0, Math.min(currValue, fIcon.height))
                sourceSize.width: Math.max(1, width)
                fillMode: Image.PreserveAspectCrop
                verticalAlignment: Image.AlignBottom
                antialiasing: true
                source: "qrc:/VESKO/images/skins/dash_vesko/round/fuellevel.svg"
            }
            Image {
                id: fuelWarning
                width: fIcon.width
                height: fIcon.height
                sourceSize.width: Math.max(1, width)
                fillMode: Image.PreserveAspectCrop
                verticalAlignment: Image.AlignTop
                antialiasing: true
                opacity: 0
                source: "qrc:/VESKO/images/skins/dash_vesko/round/fuellevel_warning.svg"
            }
            SkinLabel {
                anchors.horizontalCenter: parent.horizontalCenter
                y: 65 * scaleX
                color: "white"
                font.pixelSize: SkinMath.px(fIcon.width / 3)
                text: control.sensorValue + "%"
            }
        }
        SkinLabel {
            width: contentWidth
            x: (fuelGroup.width - width) / 2
            y: fIcon.y + fIcon.height + height
            font.pixelSize: SkinMath.px(26 * scaleX)
            color: control.labelsColor
            textFormat: Text.PlainText
            text: DevSettings.dash.sensors[VeskoEnums.FuelLevel_index].sensorName
        }
    }
    BlinkPulse { target: fuelWarning; blink: control.warningActive && control.fuelTank; peak: 1 }

    AwdIndicator {
        width: 0.6 * control.width
        x: (control.width - width) / 2
        y: 30 * scaleX
        visible: control.awdIcon
    }
}
