import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/ShellRules.js" as Rules
import "../utils/Capitals.js" as Capitals

// The shared notice overlay: a message with "Ok", the busy indicator (no
// message) or the offer of a newer client ("Скачать"). It closes itself
// after busyTimeout, on the kernel's hideBusy (unless ignoreHideBusy), on
// killAllInfoMessageDialogs and on "Ok", and destroys itself when closed.
BasicDialog {
    id: infoDialog
    objectName: "infoDialog"

    property string infoMessageText: ""
    property int busyTimeout: 0
    property bool ignoreHideBusy: false
    property string url: ""
    property bool isAllUppercase: true
    readonly property bool isBusy: infoMessageText === ""
    property bool downloadStarted: false

    signal hide()

    fullScreen: false
    z: 999
    showDialogButtons: false
    showWithAnimation: false
    isModal: true
    isLoading: isBusy

    onHide: if (!ignoreHideBusy) destroyBasicDialog()

    onProgressMove: function(progress) {
        if (isLoading && progress > 90)
            ignoreHideBusy = false
    }

    // A download that cannot start is reported by the kernel at once, inside
    // the call, as a notice of its own: the offer then stays as it was instead
    // of spinning on. Notices that come later say nothing about the download.
    property bool starting: false
    property bool startRefused: false

    function startDownload() {
        startRefused = false
        starting = true
        veskoKernel.downloadClientUpdate(url)
        starting = false
        if (startRefused)
            return
        downloadStarted = true
        isLoading = true
        ignoreHideBusy = true
        veskoKernel.progressMoving.connect(infoDialog.progressMove)
    }

    Timer {
        id: hideTimer
        objectName: "hideTimer"
        interval: Math.max(1, infoDialog.busyTimeout)
        repeat: false
        onTriggered: infoDialog.destroyBasicDialog()
    }

    Text {
        id: titleTextItem
        textFormat: Text.PlainText
        objectName: "titleText"
        parent: infoDialog.backgroundItem
        visible: !infoDialog.isBusy
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: okBtn.top
        anchors.margins: 50 * infoDialog.s
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        color: "white"
        font.family: cFontLoaderMediumItalic.name
        // in capitals the program's words only: a quoted name or path stays as written
        font.capitalization: Font.MixedCase
        font.pixelSize: Math.max(1, Math.floor(infoDialog.infoMessageText.length > 500
                                               ? parent.width / 15 / 3.3 : parent.width / 15 / 2.5))
        text: infoDialog.isAllUppercase ? Rules.capitalizedNotice(infoDialog.infoMessageText)
                                        : Capitals.plain(infoDialog.infoMessageText)
    }

    BasicButton {
        id: okBtn
        objectName: "okButton"
        parent: infoDialog.backgroundItem
        text: "Ok"
        color: "#999"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: height / 3
        visible: !infoDialog.isBusy && infoDialog.url === ""
        Keys.onReturnPressed: infoDialog.closeByUser()
        Keys.onEnterPressed: infoDialog.closeByUser()
        onClicked: infoDialog.closeByUser(okBtn)
    }

    BasicButton {
        id: downloadBtn
        objectName: "downloadButton"
        parent: infoDialog.backgroundItem
        text: "Скачать"
        color: "#67AA43"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: height / 3
        visible: !infoDialog.isBusy && infoDialog.url !== ""
        onClicked: infoDialog.startDownload()
    }

    Connections {
        target: veskoKernel
        function onHideBusy() { infoDialog.hide() }
        function onKillAllInfoMessageDialogs() { infoDialog.destroyBasicDialog() }
        function onShowInfoMessage(text) {
            if (infoDialog.starting)
                infoDialog.startRefused = true
        }
    }

    Component.onCompleted: {
        backgroundItem.color = "transparent"
        if (busyTimeout > 0)
            hideTimer.start()
        if (!isBusy && url === "")
            okBtn.forceActiveFocus()
    }

    Component.onDestruction: {
        if (downloadStarted)
            veskoKernel.progressMoving.disconnect(infoDialog.progressMove)
        if (isBusy)
            isBusyOnScreen = false
    }
}
