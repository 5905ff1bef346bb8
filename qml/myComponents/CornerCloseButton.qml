import QtQuick

// The "×" in the corner of an overlay or a message box: a light square with
// a grey cross in a touch area larger than the square. Tab reaches it, ringed;
// Space and Enter press it, as a click does.
Item {
    id: corner
    objectName: "cornerCloseIcon"

    signal clicked()

    activeFocusOnTab: true

    Rectangle {
        id: square
        anchors.centerIn: parent
        width: 0.7 * parent.width
        height: width
        color: "#efefef"
        border.width: 1
        border.color: "darkGray"
        radius: 0.05 * width

        Image {
            readonly property int side: square.width / 2.5
            anchors.centerIn: parent
            source: "qrc:/VESKO/images/icons/close.svg"
            width: side
            height: side
            sourceSize.width: side
            sourceSize.height: side
        }
        // a click never gives it the focus: a focused one was reached with Tab
        FocusRing { shown: corner.activeFocus; radius: parent.radius }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: corner.clicked()
    }
    Keys.onPressed: function(event) {
        if (event.key !== Qt.Key_Space && event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
            return
        event.accepted = true
        if (!event.isAutoRepeat)
            corner.clicked()
    }
}
