import QtQuick

// The tap area of a list row that opens a page or acts at once (the settings
// menus): a click, or Enter or Space once the keyboard has reached it with
// Tab, emits activated(). Reached from the keyboard it draws the focus ring
// just inside the row's edge, where the list's clipping leaves it whole.
// `keyboard` false leaves it to the mouse (a row that acts through controls
// of its own).
MouseArea {
    id: area

    signal activated()
    property bool keyboard: true
    property alias focusRing: ring

    activeFocusOnTab: keyboard && enabled
    onClicked: area.activated()

    Keys.onPressed: function(event) {
        if (event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter && event.key !== Qt.Key_Space)
            return
        event.accepted = true
        if (!event.isAutoRepeat)
            area.activated()
    }

    // a tap area never takes the focus from a click: a focused one was reached with Tab
    FocusRing {
        id: ring
        gap: -3
        shown: area.activeFocus
    }
}
