import QtQuick

// The yellow gear of the dash screen that opens its mode settings: dimmed
// while pressed. Tab reaches it, ringed; Space and Enter press it, as a click
// does (a click never gives it the focus: a focused one was reached with Tab).
Image {
    id: gear
    objectName: "settings_button"

    signal clicked()

    activeFocusOnTab: true
    source: "qrc:/VESKO/images/icons/settings_yellow.svg"

    MouseArea {
        anchors.fill: parent
        onPressed: gear.opacity = 0.5
        onReleased: gear.opacity = 1
        onCanceled: gear.opacity = 1
        onClicked: gear.clicked()
    }
    FocusRing { shown: gear.activeFocus; radius: 0.2 * gear.width }
    // a gear that hides while it has the keys (the mode the mask covered comes
    // on, and the screen's own gear stands in for the mask's) lets them go, so
    // that Tab goes on from the window instead of sticking to a hidden gear
    onVisibleChanged: if (!visible && activeFocus) focus = false
    Keys.onPressed: function(event) {
        if (event.key !== Qt.Key_Space && event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
            return
        event.accepted = true
        if (!event.isAutoRepeat)
            gear.clicked()
    }
}
