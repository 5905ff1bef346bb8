import QtQuick
import QtQuick.Controls.Basic

// Modal pager through a numbered series of hint pictures. Leaving the last
// picture with the forward button accepts (onAccepted) and removes the
// pager; Escape closes it without accepting.
Popup {
    id: hintDialog

    property int currIndex: 1
    property int hintsCount: 0
    property string hintsPath: "qrc:/VESKO/images/hints/gps_hints/gps_hint_"
    property string hintsExt: ".png"
    property string acceptBtnText: currIndex < hintsCount ? "Далее" : "Закрыть"
    property string acceptBtnColor: "#67AA43"
    readonly property string pictureSource: hintsCount === 0 ? "" : hintsPath + currIndex + hintsExt
    property bool accepting: false

    signal onAccepted()

    function forward() {
        if (currIndex < hintsCount) {
            currIndex += 1
            return
        }
        if (accepting)
            return
        accepting = true
        onAccepted()
        close()
        destroy()
    }

    function back() {
        if (currIndex > 1)
            currIndex -= 1
    }

    anchors.centerIn: parent
    width: parent ? 0.9 * parent.width : 0
    height: !parent ? 0
                    : (AppStyle.isMobile ? parent.height : mainScreenLoader.height)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent

    // a pager closed by Escape is never shown again
    onClosed: destroy()

    // the buttons have a strip of their own under the picture: a picture's
    // caption at its bottom edge stays readable
    readonly property real buttonStrip: 2 * okBtn.height + bottomPadding

    background: Rectangle {
        color: "transparent"

        Image {
            objectName: "picture"
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            height: parent.height - hintDialog.buttonStrip
            fillMode: Image.PreserveAspectFit
            // vector pictures are drawn at the size shown
            sourceSize.width: width
            sourceSize.height: height
            source: hintDialog.pictureSource
            // decoded beside the window's thread: a large picture would freeze it
            asynchronous: true
        }
    }

    BasicButton {
        id: backBtn
        objectName: "backBtn"
        text: "Назад"
        color: hintDialog.acceptBtnColor
        textHorizontalAlignment: Text.AlignHCenter
        visible: hintDialog.currIndex > 1
        x: parent.width / 2 - height - width
        y: parent.height - height / 2 - height
        onClicked: hintDialog.back()
    }

    BasicButton {
        id: okBtn
        objectName: "okBtn"
        text: hintDialog.acceptBtnText
        color: hintDialog.acceptBtnColor
        textHorizontalAlignment: Text.AlignHCenter
        x: hintDialog.currIndex <= 1 ? parent.width / 2 - width / 2 : parent.width / 2 + height
        y: parent.height - height / 2 - height
        onClicked: hintDialog.forward()
    }

    Component.onCompleted: open()
}
