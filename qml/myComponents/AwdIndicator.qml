import QtQuick
import VESKO 1.0
import "../utils/SkinMath.js" as SkinMath

// The drive-train diagram: four wheels, half-axles, two shafts and three
// differentials, driven parts green, the others dark. A differential whose lock
// lamp is assigned to a digital input is drawn larger and ringed.
Item {
    id: awdIcon
    objectName: "awdIndicator"

    property int wheelWidth: width / 5
    property int wheelHeight: height / 3
    property int driveWidth: wheelHeight / 5
    property bool fL_Wheel: false
    property bool fR_Wheel: false
    property bool rL_Wheel: true
    property bool rR_Wheel: true
    property bool fDiff: false
    property bool cDiff: false
    property bool rDiff: false
    property bool fDiff_active: false
    property bool cDiff_active: false
    property bool rDiff_active: false
    property string onColor: "#67B43F"
    property string offColor: "#3B3C41"
    property string activeColor: "#EF7F1A"

    readonly property bool frontOn: fL_Wheel || fR_Wheel
    readonly property bool rearOn: rL_Wheel || rR_Wheel

    width: parent ? 0.9 * parent.width : 0
    height: 1.2 * width

    // Marks the differentials whose lamps are assigned; a hidden diagram keeps
    // none marked.
    function updateConfig() {
        fDiff = false
        cDiff = false
        rDiff = false
        if (!visible)
            return
        var common = DevSettings.dash.commonSettings
        var marks = SkinMath.awdMarks(common.inputPortAssigment, common.input16ChannelModuleSettings)
        fDiff = marks.front
        cDiff = marks.centre
        rDiff = marks.rear
    }

    function partColor(on) { return on ? onColor : offColor }

    // marks are worked out when the diagram is built and whenever it is shown,
    // not only on the next configuration change
    onVisibleChanged: if (visible) laterUpdate.restart()
    Component.onCompleted: laterUpdate.restart()

    Timer {
        id: laterUpdate
        interval: 0
        onTriggered: awdIcon.updateConfig()
    }

    Connections {
        target: veskoKernel
        function onConfigChangedSignal() { awdIcon.updateConfig() }
    }

    component Wheel: Rectangle {
        width: awdIcon.wheelWidth
        height: awdIcon.wheelHeight
        radius: 0.2 * awdIcon.wheelWidth
    }
    component Diff: Rectangle {
        property bool used: false
        property bool active: false
        property bool on: false
        property real cx: 0
        property real cy: 0
        width: used ? 1.3 * awdIcon.wheelWidth : awdIcon.wheelWidth
        height: width
        x: cx - width / 2
        y: cy - height / 2
        color: active ? awdIcon.activeColor : awdIcon.partColor(on)
        border.color: used || active ? "#c6c6c6" : "transparent"
        border.width: 3 * scaleX
    }

    Wheel { x: 0; y: 0; color: awdIcon.partColor(awdIcon.fL_Wheel) }
    Wheel { x: awdIcon.width - width; y: 0; color: awdIcon.partColor(awdIcon.fR_Wheel) }
    Wheel { x: 0; y: awdIcon.height - height; color: awdIcon.partColor(awdIcon.rL_Wheel) }
    Wheel { x: awdIcon.width - width; y: awdIcon.height - height; color: awdIcon.partColor(awdIcon.rR_Wheel) }

    Rectangle {
        x: awdIcon.wheelWidth; y: awdIcon.wheelHeight / 2 - awdIcon.driveWidth / 2
        width: (awdIcon.width - 2 * awdIcon.wheelWidth) / 2; height: awdIcon.driveWidth
        color: awdIcon.partColor(awdIcon.fL_Wheel)
    }
    Rectangle {
        x: awdIcon.width / 2; y: awdIcon.wheelHeight / 2 - awdIcon.driveWidth / 2
        width: (awdIcon.width - 2 * awdIcon.wheelWidth) / 2; height: awdIcon.driveWidth
        color: awdIcon.partColor(awdIcon.fR_Wheel)
    }
    Rectangle {
        x: awdIcon.wheelWidth; y: awdIcon.height - awdIcon.wheelHeight / 2 - awdIcon.driveWidth / 2
        width: (awdIcon.width - 2 * awdIcon.wheelWidth) / 2; height: awdIcon.driveWidth
        color: awdIcon.partColor(awdIcon.rL_Wheel)
    }
    Rectangle {
        x: awdIcon.width / 2; y: awdIcon.height - awdIcon.wheelHeight / 2 - awdIcon.driveWidth / 2
        width: (awdIcon.width - 2 * awdIcon.wheelWidth) / 2; height: awdIcon.driveWidth
        color: awdIcon.partColor(awdIcon.rR_Wheel)
    }
    Rectangle {
        x: awdIcon.width / 2 - awdIcon.driveWidth / 2; y: awdIcon.wheelHeight / 2
        width: awdIcon.driveWidth; height: (awdIcon.height - awdIcon.wheelHeight) / 2
        color: awdIcon.partColor(awdIcon.frontOn)
    }
    Rectangle {
        x: awdIcon.width / 2 - awdIcon.driveWidth / 2
        y: awdIcon.wheelHeight / 2 + (awdIcon.height - awdIcon.wheelHeight) / 2
        width: awdIcon.driveWidth; height: (awdIcon.height - awdIcon.wheelHeight) / 2
        color: awdIcon.partColor(awdIcon.rearOn)
    }

    Diff {
        objectName: "frontDiff"
        used: awdIcon.fDiff; active: awdIcon.fDiff_active; on: awdIcon.frontOn
        cx: awdIcon.width / 2; cy: awdIcon.wheelHeight / 2
        radius: width / 2
    }
    Diff {
        objectName: "centreDiff"
        used: awdIcon.cDiff; active: awdIcon.cDiff_active; on: awdIcon.frontOn && awdIcon.rearOn
        cx: awdIcon.width / 2; cy: awdIcon.height / 2
        radius: 0.2 * width
    }
    Diff {
        objectName: "rearDiff"
        used: awdIcon.rDiff; active: awdIcon.rDiff_active; on: awdIcon.rearOn
        cx: awdIcon.width / 2; cy: awdIcon.height - awdIcon.wheelHeight / 2
        radius: width / 2
    }
}
