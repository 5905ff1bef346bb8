import QtQuick
import "../utils/FocusChain.js" as FocusChain
import "../utils/ClosingShields.js" as ClosingShields

// Light base of the window-wide overlays: a dark backdrop, a corner close
// button, Back/Escape, and a 200 ms fade after which the overlay destroys
// itself. Derived overlays put their own panel on top of the backdrop.
Item {
    id: simpleDialog

    // what held the keyboard focus when the overlay opened takes it back
    property Item focusBefore: null
    property bool focusBeforeByKey: false
    // it keeps the keys while it is open: nothing beneath it takes one
    readonly property bool keyLayer: true

    // Fades out and goes; while it fades it takes no input and a shield over
    // it keeps the clicks and keys meant for it, then hands the keys back.
    function hideThisDialog() {
        if (opacityAndDestroy.running)
            return
        // the keys go back only from an overlay that has them (one that goes
        // beneath a later window leaves that window its keys)
        var back = FocusChain.holdsKeys(simpleDialog, Window.activeFocusItem)
                   ? FocusChain.backTarget(focusBefore, simpleDialog) : null
        enabled = false
        ClosingShields.cover(simpleDialog, back, focusBeforeByKey)
        opacityAndDestroy.start()
    }
    // the same on the user's click of `button`, which keeps its clicks for the
    // double-click time
    function hideByUser(button) {
        if (opacityAndDestroy.running)
            return
        hideThisDialog()
        ClosingShields.holdButton(button, parent, z)
    }

    anchors.fill: parent
    visible: opacity !== 0
    focus: true

    // Tab and Shift+Tab go round the overlay's controls
    TabCycle {}

    Keys.priority: Keys.BeforeItem
    Keys.onReleased: function(event) {
        if (event.key === Qt.Key_Back || event.key === Qt.Key_Escape) {
            event.accepted = true
            simpleDialog.hideThisDialog()
        }
    }

    NumberAnimation {
        id: opacityAndDestroy
        target: simpleDialog
        property: "opacity"
        to: 0.0
        duration: 200
        onStopped: simpleDialog.destroy()
    }

    Rectangle {
        id: backdrop
        objectName: "backdrop"
        anchors.fill: parent
        color: "black"
        opacity: 0.7

        MouseArea {
            anchors.fill: parent
            onClicked: function(mouse) {
                simpleDialog.hideThisDialog()
                ClosingShields.holdRect(backdrop, mouse.x, mouse.y, 0, 0, simpleDialog.parent, simpleDialog.z)
            }
        }
    }

    CornerCloseButton {
        id: cornerClose
        width: 90 * AppStyle.pixelScale
        height: width
        x: simpleDialog.width - 1.5 * width
        y: width / 2
        z: 10
        onClicked: simpleDialog.hideByUser(cornerClose)
    }

    Component.onCompleted: {
        focusBefore = Window.activeFocusItem
        focusBeforeByKey = FocusChain.reachedByKey(focusBefore)
        forceActiveFocus()
    }
}
