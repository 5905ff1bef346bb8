import QtQuick
import "../utils/FocusChain.js" as FocusChain

// Light base of the window-wide overlays: a dark backdrop, a corner close
// button, Back/Escape, and a 200 ms fade after which the overlay destroys
// itself. Derived overlays put their own panel on top of the backdrop.
Item {
    id: simpleDialog

    // what held the keyboard focus when the overlay opened takes it back
    property Item focusBefore: null

    function hideThisDialog() {
        if (!opacityAndDestroy.running)
            FocusChain.giveBack(focusBefore, simpleDialog)
        opacityAndDestroy.start()
    }

    anchors.fill: parent
    visible: opacity !== 0
    focus: true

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
            onClicked: simpleDialog.hideThisDialog()
        }
    }

    Item {
        id: cornerClose
        objectName: "cornerCloseIcon"
        width: 90 * AppStyle.pixelScale
        height: width
        x: simpleDialog.width - 1.5 * width
        y: width / 2
        z: 10

        Rectangle {
            id: closeSquare
            anchors.centerIn: parent
            width: 0.7 * parent.width
            height: width
            color: "#efefef"
            border.width: 1
            border.color: "darkGray"
            radius: 0.05 * width

            Image {
                readonly property int side: closeSquare.width / 2.5
                anchors.centerIn: parent
                source: "qrc:/VESKO/images/icons/close.svg"
                width: side
                height: side
                sourceSize.width: side
                sourceSize.height: side
            }
        }
        MouseArea {
            anchors.fill: parent
            onClicked: simpleDialog.hideThisDialog()
        }
    }

    Component.onCompleted: {
        focusBefore = Window.activeFocusItem
        forceActiveFocus()
    }
}
