import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/ShellRules.js" as Rules

// Overlay "Синхронизация настроек": the device's settings and the PC's differ;
// the user keeps one of them. The left side writes the PC's settings to the
// device (or, for a PDM locked by its settings password, resets the PDM to its
// factory settings); the right side downloads the device's settings.
BasicDialog {
    id: syncBasicDialog
    objectName: "SyncDialog"

    property bool extra: false
    // the program holds changes the device has not confirmed (made offline, not
    // acknowledged or not applied): the download replaces them
    property bool unwritten: false
    readonly property string localBtnText: extra ? "Сбросить настройки \nк стандартным"
                                                 : "СТЕРЕТЬ НАСТРОЙКИ \nи применить новые"
    property var confirmDialog
    readonly property string device_name: veskoKernel.deviceId === VeskoEnums.Device_Ostrel ? "OSTREL" : "Vesko"
    readonly property real ps: AppStyle.pixelScale
    readonly property real sideWidth: backgroundItem.width / 2

    anchors.fill: parent
    fullScreen: false
    showDialogButtons: false
    showWithAnimation: false
    isModal: true
    // presses beside the panel go nowhere
    destroyOnOverlayClick: false
    // The prompt is answered by one of its buttons: Escape and Back leave it
    // open, except on the locked PDM's prompt, whose corner "×" they press.
    customBackButtonFunction: true
    function customBackButtonAction() {
        if (cornerCloseIcon.visible)
            destroyBasicDialog()
    }
    backgroundItem.color: "transparent"
    // the panel follows the window
    onWidthChanged: updateBackgroundItemSize()
    onHeightChanged: updateBackgroundItemSize()

    function checkIsBoot() {
        if (veskoKernel.deviceId !== VeskoEnums.Device_Vesko7 && veskoKernel.deviceId !== VeskoEnums.Device_Ostrel)
            destroyBasicDialog()
    }

    // A link that drops while the device's block arrives ends that transfer:
    // the frame's progress goes first, so that the close is not refused.
    function checkIsOffline() {
        if (veskoKernel.veskoStatus === VeskoEnums.VeskoOnline)
            return
        isLoading = false
        loadingProgressValue = 0
        destroyBasicDialog()
    }

    function updateAll(isExtra) {
        extra = isExtra
        unwritten = veskoKernel.hasUnwrittenSettings(veskoKernel.deviceId)
        localButton.enabled = true
        veskoButton.enabled = true
        syncTimer.stop()
        cornerCloseIcon.visible = isExtra
        if (isExtra)
            titleText.font.pixelSize = Qt.binding(function() { return Math.max(1, Math.floor(syncBasicDialog.width / 15 / 3)) })
    }

    // The factory reset goes to a PDM that is linked; offline it would only
    // wipe the PC's copy of the PDM's settings.
    function resetNeedsPdm() {
        if (veskoKernel.veskoStatus === VeskoEnums.VeskoOnline && veskoKernel.deviceId === VeskoEnums.Device_Ostrel)
            return false
        createDialog({ dialogTitle: "Внимание", dialogText: "Нужно быть подключенным к OSTREL" })
        return true
    }

    function askLocal() {
        if (extra && resetNeedsPdm())
            return
        var text = "Ваши настройки на устройстве " + device_name + " будут удалены и применены "
                + (extra ? "заводские" : "новые с " + (isMobile ? "вашего телефона" : "вашего компьютера"))
        confirmDialog = createDialog({
            objectName: "syncConfirm",
            dialogTitle: "Вы уверены?",
            dialogText: text,
            isCancelBtnVisible: true,
            acceptBtnText: "Да",
            acceptBtnColor: "#975a5a",
            acceptBtnDelay: 2000
        }, function() { syncBasicDialog.localBtnClicked() })
    }

    function localBtnClicked() {
        if (extra) {
            if (resetNeedsPdm())
                return
            veskoButton.enabled = false
            localButton.enabled = false
            syncTimer.restart()
            console.debug(AppLog.ui, "RESET PDM SETTINGS CLICKED")
            AppSettings.canInputMessagesIdFormatIsHex = []
            AppSettings.canOutputMessagesIdFormatIsHex = []
            veskoKernel.loadDefaultPdmSettings(true)
            veskoKernel.newConfigDownloadedFromVesko()
            return
        }
        veskoButton.enabled = false
        localButton.enabled = false
        syncTimer.restart()
        if (veskoKernel.deviceId === VeskoEnums.Device_Vesko7)
            veskoKernel.applyNewVeskoSettings(true)
        else if (veskoKernel.deviceId === VeskoEnums.Device_Ostrel)
            veskoKernel.applyNewPdmSettings()
        else
            console.warn(AppLog.ui, "UNKNOWS DEVICE ID ERROR")
    }

    function download() {
        veskoButton.enabled = false
        localButton.enabled = false
        syncTimer.restart()
        veskoKernel.sendToVeskoQueue(VeskoEnums.CommandMessage, VeskoEnums.GetSettings, 0)
    }

    // the glow colour of the download button
    QtObject {
        id: glowColour
        property color value: "#51a65b"
        property SequentialAnimation pulse: SequentialAnimation {
            running: veskoButton.enabled
            loops: Animation.Infinite
            ColorAnimation { target: glowColour; property: "value"; to: "#41693f"; duration: 400 }
            ColorAnimation { target: glowColour; property: "value"; to: "#16c72c"; duration: 400 }
        }
    }

    Timer {
        id: syncTimer
        interval: 10000
        onTriggered: {
            localButton.enabled = true
            veskoButton.enabled = true
        }
    }

    Connections {
        target: veskoKernel
        function onShowSyncDiaglog(isExtra) { syncBasicDialog.updateAll(isExtra) }
        function onSyncCompletedSignal() { syncBasicDialog.destroyBasicDialog() }
        function onVeskoStatusChangedSignal() { syncBasicDialog.checkIsOffline() }
        function onDeviceIdChanged() { syncBasicDialog.checkIsBoot() }
        function onProgressMoving(progress) { syncBasicDialog.progressMove(progress) }
    }

    Item {
        parent: syncBasicDialog.backgroundItem
        anchors.fill: parent

        Text {
            id: titleText
            objectName: "titleText"
            anchors.top: parent.top
            anchors.topMargin: 15 * syncBasicDialog.ps
            anchors.horizontalCenter: parent.horizontalCenter
            // clear of the corner "×" where that reaches over the panel
            width: parent.width - 2 * Math.max(15 * syncBasicDialog.ps, syncBasicDialog.cornerOverlap)
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: "white"
            font.family: cFontLoaderMediumItalic.name
            font.capitalization: Font.AllUppercase
            font.pixelSize: Math.max(1, Math.floor(parent.width / 15 / 2.5))
            textFormat: Text.PlainText
            text: syncBasicDialog.extra
                  ? "На OSTREL установлен пароль\n\n- Если пароль вам известен,\nскачайте настройки с устройста для синхронизации\nи дальнейшей настройки.\n\n- Если пароль не известен, вы можете выполнить сброс настроек\nсначала экспортируйте резервную копию ваших настроек в файл,\nподключитесь к устройству и выполните сброс настроек,\n\nпосле чего парольная защита будет снята и вы сможете загружать любой файл настроек"
                  : Rules.syncPromptText(isMobile, syncBasicDialog.unwritten, syncBasicDialog.device_name)
        }

        Item {
            id: leftSide
            width: syncBasicDialog.sideWidth
            height: parent.height

            Image {
                id: clientIcon
                objectName: "clientIcon"
                anchors.horizontalCenter: parent.horizontalCenter
                y: titleText.y + titleText.contentHeight + 50 * syncBasicDialog.ps
                // a long text leaves no room above the buttons: the pictures step aside
                visible: y + height + 10 * syncBasicDialog.ps <= localButton.y
                width: syncBasicDialog.sideWidth / 5
                sourceSize.width: width
                fillMode: Image.PreserveAspectFit
                source: isMobile ? "qrc:/VESKO/images/icons/smartphone_white.svg"
                                 : "qrc:/VESKO/images/icons/laptop_white.svg"
            }

            Button {
                id: localButton
                objectName: "localButton"
                width: syncBasicDialog.sideWidth / 2
                height: syncBasicDialog.sideWidth / 8
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: height / 3
                opacity: enabled ? 1 : 0.5
                onClicked: syncBasicDialog.askLocal()
                FocusRing { shown: localButton.visualFocus }
                background: Rectangle {
                    radius: 0.2 * localButton.height
                    color: syncBasicDialog.extra ? "yellow" : "#975a5a"
                }
                contentItem: Text {
                    text: syncBasicDialog.localBtnText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.family: cFontLoaderMediumItalic.name
                    font.capitalization: Font.AllUppercase
                    font.pixelSize: Math.floor(localButton.height / 3)
                    fontSizeMode: Text.Fit
                    minimumPixelSize: 8
                    color: syncBasicDialog.extra || localButton.pressed ? "black" : "white"
                }
            }
        }

        Item {
            id: rightSide
            x: syncBasicDialog.sideWidth
            width: syncBasicDialog.sideWidth
            height: parent.height

            Image {
                id: deviceIcon
                objectName: "deviceIcon"
                anchors.horizontalCenter: parent.horizontalCenter
                y: clientIcon.y + (clientIcon.height - height) / 2
                visible: clientIcon.visible
                width: syncBasicDialog.sideWidth / 5
                sourceSize.width: width
                fillMode: Image.PreserveAspectFit
                source: veskoKernel.deviceId === VeskoEnums.Device_Vesko7
                        ? "qrc:/VESKO/images/icons/Vesko_white.svg"
                        : "qrc:/VESKO/images/icons/OSTRELicon_white.svg"
            }

            BasicLabel {
                objectName: "deviceNameLabel"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.top: deviceIcon.bottom
                anchors.topMargin: 2 * font.pixelSize
                visible: deviceIcon.visible
                font.pixelSize: 50 * syncBasicDialog.ps
                font.capitalization: Font.MixedCase
                color: "white"
                text: wifi_device_name
            }

            Button {
                id: veskoButton
                objectName: "veskoButton"
                width: syncBasicDialog.sideWidth / 1.6
                height: syncBasicDialog.sideWidth / 8
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: height / 3
                opacity: enabled ? 1 : 0.5
                onClicked: syncBasicDialog.download()
                FocusRing { shown: veskoButton.visualFocus }
                // while enabled a glow around the button pulses between two greens
                background: Rectangle {
                    radius: 0.2 * veskoButton.height
                    color: "#428c4b"
                    border.width: veskoButton.enabled ? 0.06 * veskoButton.height : 0
                    border.color: glowColour.value
                }
                contentItem: Text {
                    text: "скачать с устройства"
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.family: cFontLoaderMediumItalic.name
                    font.capitalization: Font.AllUppercase
                    font.pixelSize: Math.floor(veskoButton.height / 3)
                    fontSizeMode: Text.Fit
                    minimumPixelSize: 8
                    color: veskoButton.pressed ? "black" : "white"
                }
            }
        }
    }

    Component.onDestruction: {
        if (confirmDialog)
            confirmDialog.destroy()
        isSyncDialogOn = false
    }
    Component.onCompleted: {
        dialogTitle.text = "Синхронизация настроек"
        // the prompt writes its own heading: the frame's would lie under it
        dialogTitle.visible = false
        // the emission that created this prompt reached no handler of it
        updateAll(extra)
        // the keys answer it from the start: the focus on the left button, ringed
        localButton.forceActiveFocus(Qt.TabFocusReason)
    }
}
