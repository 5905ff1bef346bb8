import QtQuick

// Left over a place by a frame or message box as it closes, so that the
// clicks and keys meant for it do not reach what lies beneath it. Two uses:
// - `owner` set: it covers the closing frame while that fades out (every
//   press, wheel and, while it holds the focus, key stops here) and goes with
//   the frame;
// - `owner` null: it covers the button that closed a frame or box, for the
//   system's double-click time after the click, so that the second click of
//   a double-click stops here instead of pressing what lay under the button
//   (a row beneath a question, the button of the page beneath); what opens
//   after it lies above it.
// `focusAfter` takes the keyboard focus back when it goes, if it had it
// (`focusByKey`: as the keyboard gives it, with its ring).
Item {
    id: shield
    objectName: "closingShield"

    property Item owner: null
    property Item focusAfter: null
    property bool focusByKey: false
    property bool timed: false
    // how long a timed shield stays: the system's double-click time
    property int holdMs: 400
    property bool dropped: false

    function drop() {
        if (dropped)
            return
        dropped = true
        var hadFocus = activeFocus
        var under = parent
        visible = false
        if (hadFocus) {
            if (focusAfter && focusAfter.visible && focusAfter.enabled)
                focusAfter.forceActiveFocus(focusByKey ? Qt.TabFocusReason : Qt.OtherFocusReason)
            else if (under)
                under.forceActiveFocus()
        }
        destroy()
    }

    // the frame it covers has gone
    onOwnerChanged: if (!owner && !timed) drop()

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        preventStealing: true
        onWheel: function(wheel) { wheel.accepted = true }
    }
    Keys.onPressed: function(event) { event.accepted = true }
    Keys.onReleased: function(event) { event.accepted = true }

    Timer {
        running: shield.timed
        interval: Math.max(1, shield.holdMs)
        onTriggered: shield.drop()
    }
}
