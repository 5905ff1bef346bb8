import QtQuick
import VESKO 1.0
import "../../utils/SkinMath.js" as SkinMath

// The lamp row at the top of every dash screen: turn signals, ABS, 4WD error,
// launch, doors, brakes, check engine, oil pressure, beams and nitrous, all lit,
// the logo in the middle and the gear that opens the skin-mode settings. In the
// round screen three lamps move to a column on the left.
Item {
    id: dashVeskoHeader
    objectName: "dashVeskoHeader"

    property real scaleX: width / 1280
    readonly property bool roundMode: dashVeskoSkinStack.currMode === 1

    width: parent ? parent.width : 1280
    height: 40 * 3 * scaleX

    component Lamp: Image {
        property real designWidth: 0
        property real designHeight: 0
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        width: designWidth * dashVeskoHeader.scaleX
        height: designHeight > 0 ? designHeight * dashVeskoHeader.scaleX
                                 : (implicitWidth > 0 ? width * implicitHeight / implicitWidth : 0)
        sourceSize.width: Math.max(1, Math.ceil(width))
        fillMode: Image.Stretch
        smooth: true
        Behavior on opacity { NumberAnimation { duration: 300 } }
    }

    Row {
        x: 0
        width: dashVeskoHeader.width / 2
        height: dashVeskoHeader.height
        spacing: 20 * dashVeskoHeader.scaleX
        leftPadding: 52 * dashVeskoHeader.scaleX

        Lamp { designWidth: 56; designHeight: 42; source: "qrc:/VESKO/images/skins/dash_vesko/main/povorotnik_l.svg" }
        Lamp { designWidth: 56; source: "qrc:/VESKO/images/icons/abs.svg" }
        Lamp {
            objectName: "awderror"
            designWidth: 65; opacity: dashVeskoHeader.roundMode ? 0 : 1
            source: "qrc:/VESKO/images/icons/4WD_error.svg"
        }
        Lamp {
            designWidth: 40; opacity: dashVeskoHeader.roundMode ? 0 : 1
            source: "qrc:/VESKO/images/icons/rocket.svg"
        }
        Lamp {
            designWidth: 50; opacity: dashVeskoHeader.roundMode ? 0 : 1
            source: "qrc:/VESKO/images/icons/doors.svg"
        }
        Lamp { designWidth: 50; source: "qrc:/VESKO/images/icons/brakes.svg" }
    }

    GearButton {
        id: settings_button
        width: 59 * dashVeskoHeader.scaleX
        height: width * 19 / 20
        sourceSize.width: Math.max(1, Math.ceil(width))
        anchors.verticalCenter: parent.verticalCenter
        x: veskoLogo.x - height / 2 - width
        visible: !disabledModeMask.visible
        Behavior on opacity { NumberAnimation { duration: 300 } }
        onClicked: modeMenuShow()

        // the mask's gear stands where this one is while the mask hides it
        Component.onCompleted: {
            var s = dashVeskoHeader.parent ? dashVeskoHeader.parent.scale : 1
            disabledModeMask.settings_button.x = x * s
            disabledModeMask.settings_button.y = y * s
        }
    }

    Text {
        id: veskoLogo
        objectName: "veskoLogo"
        width: 0.8 * contentWidth
        anchors.centerIn: parent
        horizontalAlignment: Text.AlignHCenter
        font.family: AppStyle.fontFamily
        font.italic: true
        font.pixelSize: SkinMath.px(11 * 3.3 * dashVeskoHeader.scaleX)
        color: "#ffffff"
        smooth: true
        text: "VESKO"
        Behavior on opacity { NumberAnimation { duration: 300 } }
    }

    Row {
        x: dashVeskoHeader.width / 2
        width: dashVeskoHeader.width / 2
        height: dashVeskoHeader.height
        spacing: 13 * dashVeskoHeader.scaleX
        rightPadding: 52 * dashVeskoHeader.scaleX
        layoutDirection: Qt.RightToLeft

        Lamp { designWidth: 56; designHeight: 42; source: "qrc:/VESKO/images/skins/dash_vesko/main/povorotnik_p.svg" }
        Lamp { designWidth: 119; designHeight: 47; source: "qrc:/VESKO/images/skins/dash_vesko/main/check_engine.svg" }
        Lamp { designWidth: 75; source: "qrc:/VESKO/images/icons/oilPressure_red.svg" }
        Lamp { designWidth: 59; designHeight: 41; source: "qrc:/VESKO/images/skins/dash_vesko/main/fari_b.svg" }
        Lamp { designWidth: 59; designHeight: 41; source: "qrc:/VESKO/images/skins/dash_vesko/main/fari_d.svg" }
        Lamp {
            // drawn 41 high, as wide as the artwork's aspect gives
            height: 41 * dashVeskoHeader.scaleX
            width: implicitHeight > 0 ? height * implicitWidth / implicitHeight : 0
            sourceSize.height: Math.max(1, Math.ceil(height))
            sourceSize.width: 0
            source: "qrc:/VESKO/images/icons/NOS.svg"
        }
    }

    Lamp {
        objectName: "awderrorRound"
        x: 52 * dashVeskoHeader.scaleX; y: 115 * dashVeskoHeader.scaleX
        anchors.verticalCenter: undefined
        designWidth: 65; opacity: dashVeskoHeader.roundMode ? 1 : 0
        source: "qrc:/VESKO/images/icons/4WD_error.svg"
    }
    Lamp {
        x: 58 * dashVeskoHeader.scaleX; y: 170 * dashVeskoHeader.scaleX
        anchors.verticalCenter: undefined
        designWidth: 50; opacity: dashVeskoHeader.roundMode ? 1 : 0
        source: "qrc:/VESKO/images/icons/rocket.svg"
    }
    Lamp {
        x: 58 * dashVeskoHeader.scaleX; y: 250 * dashVeskoHeader.scaleX
        anchors.verticalCenter: undefined
        designWidth: 50; opacity: dashVeskoHeader.roundMode ? 1 : 0
        source: "qrc:/VESKO/images/icons/doors.svg"
    }
}
