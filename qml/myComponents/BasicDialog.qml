import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import "../utils/Capitals.js" as Capitals
import "../utils/FocusChain.js" as FocusChain
import "../utils/ClosingShields.js" as ClosingShields

// The frame of the settings pages and of most overlays. Page mode
// (fullScreen): a header bar with back button, icon, title, the PDM
// operations counter, an extra button and "Применить"; the panel fills the
// rest. Overlay mode: a centred panel over a dark backdrop. Pages close it
// through destroyBasicDialog(): a modal frame fades and destroys itself, a
// page of the settings stack fades and leaves the stack.
Item {
    id: basicDialog

    // flags
    property bool fullScreen: false
    // Titles are in capitals; setTitleWithName() keeps a quoted name as it is written.
    // (Both title texts bind to this: the ahead-of-time compiled pages cannot read one
    // text's font from the other.)
    property int titleCapitalization: Font.AllUppercase
    property bool isModal: false
    property bool showDialogButtons: false
    property bool centerButtons: true
    property bool destroyOnCancel: true
    property bool destroyOnOverlayClick: true
    property bool showWithAnimation: false
    property bool customBackButtonFunction: false
    property bool isLoading: false
    property bool confirmBeforeDestroy: false

    // sizes
    readonly property real s: AppStyle.pixelScale
    property int workingWidth: AppStyle.isMobile ? 0.99 * vesko.dialogsWidth : 0.9 * width
    property int workingHeight: AppStyle.isMobile ? 0.99 * vesko.dialogsHeight : 0.9 * height
    property int backgroundItemWidth: 0
    property int backgroundItemHeight: 0

    // texts and values
    property string headerIcon: ""
    property string extraButton: ""
    property string messageText: ""
    property int loadingProgressValue: 0

    // parts the pages reach into
    property alias header: headerBar
    property alias extraButtonRight: extraBtn
    property alias applyButtonRight: applyBtn
    property alias scaleAnimationOnShow: showAnimation
    property alias backgroundItem: panel
    property alias dialogTitle: titleText
    property alias dialogText: bodyText
    property alias saveButton: saveBtn
    property alias cancelButton: cancelBtn
    property alias cornerCloseIcon: cornerClose

    // Whether this frame was created on the settings page stack: pages there
    // reach settingsStackView by name, overlays the window creates do not.
    readonly property bool insideSettingsStack: typeof settingsStackView !== "undefined"
    readonly property bool closing: opacityAndDestroy.running || opacityAndStackBack.running
    // how far the corner "×" reaches over the panel from its right edge (0:
    // not at all); a text across the panel's top keeps that far from both edges
    readonly property real cornerOverlap: cornerClose.visible && cornerClose.y + cornerClose.height > panel.y
                                          ? Math.max(0, panel.x + panel.width - cornerClose.x) : 0
    // what held the keyboard focus when the frame opened: a modal frame gives
    // it back when it closes (a notice over a window leaves the window its keys)
    property Item focusBefore: null
    property bool focusBeforeByKey: false
    // a modal frame keeps the keys while it is open: nothing beneath it takes one
    readonly property bool keyLayer: isModal

    // The face of the frame's own buttons: lighter under the mouse, dimmed
    // while pressed, a ring while it has the keyboard focus.
    component ButtonFace: Rectangle {
        property T.AbstractButton button
        property color faceColor: "#2385b2"
        color: button && button.hovered && button.enabled ? Qt.lighter(faceColor, 1.15) : faceColor
        opacity: button && button.pressed ? 0.8 : 1
        FocusRing { shown: button ? button.visualFocus : false; gap: -2; radius: parent.radius }
    }

    signal progressMove(int progress)
    signal onAccepted()
    signal onCanceled()

    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    x: 0
    y: 0
    opacity: 0
    focus: true

    // An overlay's panel follows the window (its height is the user's to
    // change) and the sizes its page asks for, once the frame is complete.
    property bool sized: false
    onWorkingWidthChanged: followSize()
    onWorkingHeightChanged: followSize()
    onBackgroundItemWidthChanged: followSize()
    onBackgroundItemHeightChanged: followSize()
    function followSize() {
        if (sized && !fullScreen)
            updateBackgroundItemSize()
    }

    function updateBackgroundItemSize() {
        panel.width = (backgroundItemWidth !== 0 && backgroundItemWidth < workingWidth)
                      ? backgroundItemWidth : workingWidth
        panel.height = (backgroundItemHeight !== 0 && backgroundItemHeight < workingHeight)
                       ? backgroundItemHeight : workingHeight
    }

    // A title that quotes a name: the caption in capitals, the name (and what
    // follows it) as it is written.
    function setTitleWithName(caption, name, tail) {
        titleCapitalization = Font.MixedCase
        titleText.text = Capitals.shown(caption + Capitals.asWritten(name) + (tail ? tail : ""))
    }

    // Closing, whoever asks: the frame fades out, taking no input, and a shield
    // over it keeps the clicks (and, on a modal frame, the keys) meant for it
    // until it has gone; a modal frame then gives the focus back to what held
    // it when it opened.
    function destroyBasicDialog() {
        if (isLoading && loadingProgressValue > 0)
            return
        if (closing)
            return
        enabled = false
        opacityAndShow.stop()
        // the keys go back only from a frame that has them: one that closes
        // beneath a later window (a notice that times out, a prompt the
        // program closes) leaves that window its keys
        var back = isModal && FocusChain.holdsKeys(basicDialog, Window.activeFocusItem)
                   ? FocusChain.backTarget(focusBefore, basicDialog) : null
        if (isLoading) {
            // only the busy spinner shows, which takes no click: what lies
            // beneath has the clicks and keys as it goes
            if (back)
                FocusChain.focusAgain(back, focusBeforeByKey)
        } else {
            closingShield = ClosingShields.cover(basicDialog, back, focusBeforeByKey)
        }
        if (isModal)
            opacityAndDestroy.start()
        else
            opacityAndStackBack.start()
    }

    // Closing by the user's own click or key (the frame's buttons, its backdrop,
    // the Back and Escape keys, a notice's "Ok", a button of the page itself):
    // besides, the button clicked keeps its clicks for the double-click time, so
    // that the second click of a double-click presses nothing that lay under it.
    function closeByUser(button) {
        destroyBasicDialog()
        holdIfClosed(button)
    }
    function holdIfClosed(button) {
        if (closing && button)
            ClosingShields.holdButton(button, parent, z)
    }
    property ClosingShield closingShield: null
    function dropClosingShield() {
        if (closingShield)
            closingShield.drop()
        closingShield = null
    }
    Component.onDestruction: dropClosingShield()

    // The page's hooks for the back button and the Back/Escape keys: a page that
    // sets confirmBeforeDestroy or customBackButtonFunction defines its own.
    function confirmFunction() {}
    function customBackButtonAction() {}

    // What the back button and the Back/Escape keys do (`button`: the button
    // clicked, none for a key); the button is held whenever the frame closes,
    // also by the page's own hook.
    function backAction(button) {
        if (confirmBeforeDestroy)
            basicDialog.confirmFunction()
        else if (customBackButtonFunction)
            basicDialog.customBackButtonAction()
        else
            destroyBasicDialog()
        holdIfClosed(button)
    }

    // After the fade of a frame that is not modal: a page of the settings
    // stack leaves it. Only this page goes, also when it is not on top.
    function leaveStack() {
        if (!fullScreen)
            return
        if (!insideSettingsStack)
            return
        var stack = settingsStackView
        var index = basicDialog.StackView.index
        if (index < 0 || basicDialog.StackView.view !== stack) {
            // not a page of the stack: leave the stack alone
            basicDialog.destroy()
            return
        }
        if (stack.depth > 1 && index > 0) {
            if (stack.currentItem === basicDialog)
                stack.pop()
            else
                stack.pop(stack.get(index - 1))
            // the row or button that opened this page takes the keys again
            var back = FocusChain.backTarget(focusBefore, basicDialog)
            if (back === focusBefore)
                FocusChain.focusAgain(back, focusBeforeByKey)
            else
                stack.forceActiveFocus()
        } else {
            stack.destroy()
        }
    }

    onProgressMove: function(progress) {
        if (progress === 100) {
            isLoading = false
            loadingProgressValue = 0
            return
        }
        if (progress !== 0 && progress < 100 && !isLoading)
            isLoading = true
        if (progress > loadingProgressValue || progress === 0)
            loadingProgressValue = progress
    }

    onShowWithAnimationChanged: {
        if (showWithAnimation) {
            showAnimation.restart()
        } else {
            showAnimation.stop()
            panel.scale = 1
        }
    }

    // Tab and Shift+Tab go through the frame's fields and buttons in reading
    // order and stay on it, while it or an item on it has the focus.
    TabCycle { id: tabCycle; within: basicDialog.keyScope ? basicDialog.keyScope : basicDialog }
    // an inner panel of the page that keeps the keys while it is set (a prompt
    // over the page's own controls): Tab goes round its controls alone
    property Item keyScope: null
    readonly property bool holdsFocus: tabCycle.holdsFocus
    function moveFocus(forward) { tabCycle.move(forward) }
    // Enter presses the focused button, as Space does (a switch or a choice
    // turns on; a chosen one stays chosen); once, however long it is held
    function pressFocused(event) {
        if (event.isAutoRepeat)
            return holdsFocus
        return holdsFocus && FocusChain.press(Window.activeFocusItem)
    }
    Keys.onReturnPressed: function(event) { event.accepted = basicDialog.pressFocused(event) }
    Keys.onEnterPressed: function(event) { event.accepted = basicDialog.pressFocused(event) }

    Keys.priority: Keys.BeforeItem
    Keys.onReleased: function(event) {
        if (isLoading) {
            event.accepted = false
            return
        }
        if (event.key !== Qt.Key_Back && event.key !== Qt.Key_Escape) {
            event.accepted = false
            return
        }
        event.accepted = true
        if (destroyOnCancel)
            backAction()
        else
            basicDialog.visible = false
    }

    NumberAnimation {
        id: opacityAndShow
        target: basicDialog
        property: "opacity"
        to: 1
        duration: 200
        easing.type: basicDialog.isLoading ? Easing.InQuart : Easing.OutQuad
        running: true
    }
    NumberAnimation {
        id: opacityAndDestroy
        target: basicDialog
        property: "opacity"
        to: 0
        duration: 200
        onFinished: {
            basicDialog.dropClosingShield()
            basicDialog.destroy()
        }
    }
    NumberAnimation {
        id: opacityAndStackBack
        target: basicDialog
        property: "opacity"
        to: 0
        duration: 200
        onFinished: {
            basicDialog.dropClosingShield()
            basicDialog.leaveStack()
        }
    }
    NumberAnimation {
        id: showAnimation
        target: panel
        property: "scale"
        from: 0
        to: 1.0
        duration: 800
        easing.type: Easing.OutElastic
    }

    // the dark backdrop; while loading it lies above everything with the busy view
    Rectangle {
        id: overlay
        objectName: "overlay"
        anchors.fill: parent
        color: "#000000"
        opacity: 0.95
        z: basicDialog.isLoading ? 2 : 0

        MouseArea {
            anchors.fill: parent
            onClicked: function(mouse) {
                if (!basicDialog.destroyOnOverlayClick || basicDialog.isLoading)
                    return
                if (basicDialog.destroyOnCancel) {
                    basicDialog.closeByUser(null)
                    if (basicDialog.closing)
                        ClosingShields.holdRect(overlay, mouse.x, mouse.y, 0, 0, basicDialog.parent, basicDialog.z)
                }
                else
                    basicDialog.visible = false
            }
        }

        Item {
            id: loadingView
            objectName: "loadingView"
            anchors.fill: parent
            visible: basicDialog.isLoading

            BusyIndicator {
                id: loadingIndicatorElement
                objectName: "loadingIndicatorElement"
                anchors.centerIn: parent
                visible: basicDialog.isLoading && running
                running: basicDialog.loadingProgressValue === 0
            }
            // the done part in the accent colour on a dark track, the percentage above it
            ProgressBar {
                id: loadingProgress
                objectName: "loadingProgress"
                anchors.centerIn: parent
                from: 0
                to: 100
                value: basicDialog.loadingProgressValue
                visible: basicDialog.isLoading && basicDialog.loadingProgressValue > 0
                width: basicDialog.width / 3
                height: width / 15
                background: Rectangle {
                    implicitWidth: loadingProgress.width
                    implicitHeight: loadingProgress.height
                    color: "#333333"
                    border.width: 1
                    border.color: "#666666"
                    radius: height / 2
                }
                contentItem: Item {
                    Rectangle {
                        width: Math.max(height, loadingProgress.visualPosition * parent.width)
                        height: parent.height
                        radius: height / 2
                        color: "#2385b2"
                    }
                }
                Text {
                    objectName: "loadingPercent"
                    textFormat: Text.PlainText
                    anchors.bottom: parent.top
                    anchors.bottomMargin: parent.height / 2
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: basicDialog.loadingProgressValue + " %"
                    color: "white"
                    font.family: AppStyle.fontFamily
                    font.pixelSize: Math.max(1, Math.floor(1.6 * parent.height))
                }
            }
            MouseArea {
                anchors.fill: parent
            }
        }
    }

    Rectangle {
        id: headerBar
        property alias backButton: backBtn
        color: "#1A1A1A"
        opacity: 1
        width: basicDialog.width
        height: 70 * basicDialog.s
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        visible: false

        MouseArea {
            anchors.fill: parent
        }

        Button {
            id: backBtn
            width: headerBar.height
            height: headerBar.height
            padding: 0
            background: ButtonFace { button: backBtn }
            contentItem: Item {
                Image {
                    readonly property int side: 0.6 * backBtn.height
                    anchors.centerIn: parent
                    source: "qrc:/VESKO/images/icons/list_left.svg"
                    sourceSize.height: side
                    height: side
                    fillMode: Image.PreserveAspectFit
                    opacity: backBtn.pressed ? 0.8 : 1
                }
            }
            onClicked: basicDialog.backAction(backBtn)
        }

        Image {
            id: headerIconImage
            readonly property int side: 0.55 * headerBar.height
            x: backBtn.width + 0.25 * headerBar.height
            anchors.verticalCenter: parent.verticalCenter
            source: basicDialog.headerIcon
            visible: basicDialog.headerIcon !== ""
            sourceSize.height: side
            height: side
            fillMode: Image.PreserveAspectFit
        }

        Text {
            id: headerTitleText
            textFormat: Text.PlainText
            objectName: "headerTitleText"
            x: 2.4 * backBtn.width
            // a long title wraps before the header's buttons or the count of used
            // operations instead of running under them
            width: headerBar.width - x - (applyBtn.visible ? applyBtn.width + applyBtn.anchors.rightMargin
                                          : extraBtn.visible ? extraBtn.width
                                          : activePdmFunctionsLbl.visible
                                            ? activePdmFunctionsLbl.implicitWidth + 2 * activePdmFunctionsLbl.anchors.rightMargin
                                            : 0)
            height: headerBar.height
            fontSizeMode: Text.VerticalFit
            minimumPixelSize: 10
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            color: "white"
            font.family: AppStyle.fontFamily
            // in capitals unless the page shows a name as it is written
            font.capitalization: basicDialog.titleCapitalization
            font.pixelSize: headerBar.width / 15 / 3
            text: titleText.text
        }

        Text {
            id: activePdmFunctionsLbl
            textFormat: Text.PlainText
            objectName: "activePdmFunctionsLbl"
            anchors.right: parent.right
            anchors.rightMargin: 20 * basicDialog.s
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 10 * basicDialog.s
            horizontalAlignment: Text.AlignRight
            color: "white"
            opacity: 0.7
            font.family: AppStyle.fontFamily
            font.capitalization: Font.AllUppercase
            font.pixelSize: 20 * basicDialog.s
            text: "использовано операций "
                  + (DevSettings.pdm ? DevSettings.pdm.activePdmFunctions : 0) + " / 200"
            visible: isPdmSettingsOnScreen && !applyBtn.visible && !extraBtn.visible
        }

        Button {
            id: extraBtn
            width: headerBar.height
            height: headerBar.height
            anchors.top: parent.top
            anchors.right: parent.right
            padding: 0
            visible: basicDialog.extraButton !== ""
            background: ButtonFace { button: extraBtn }
            contentItem: Item {
                Image {
                    readonly property int side: 0.7 * extraBtn.height
                    anchors.centerIn: parent
                    source: basicDialog.extraButton === "refresh"
                            ? "qrc:/VESKO/images/icons/settings/cloud_white.svg"
                            : basicDialog.extraButton
                    sourceSize.height: side
                    height: side
                    fillMode: Image.PreserveAspectFit
                    opacity: extraBtn.pressed ? 0.8 : 1
                }
            }
        }

        Button {
            id: applyBtn
            width: 3 * height
            height: headerBar.height
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.rightMargin: extraBtn.visible ? extraBtn.width + 2 : 0
            padding: 0
            visible: false
            background: ButtonFace { button: applyBtn; faceColor: applyBtn.enabled ? "#2385b2" : "gray" }
            contentItem: BasicLabel {
                text: "Применить"
                color: "white"
                horizontalAlignment: Text.AlignHCenter
                opacity: applyBtn.pressed ? 0.8 : 1
            }
        }
    }

    Rectangle {
        id: panel
        color: basicDialog.isLoading ? "transparent" : "#F4F5F7"
        opacity: 1
        width: basicDialog.fullScreen ? basicDialog.width : 0
        height: basicDialog.fullScreen ? basicDialog.height - headerBar.height : 0
        anchors.top: parent.top
        // centred on the menu's height, the window's (a notice may come before the menu)
        anchors.topMargin: headerBar.visible ? headerBar.height : (vesko.height - height) / 2
        anchors.horizontalCenter: parent.horizontalCenter

        MouseArea {
            anchors.fill: parent
        }

        Text {
            id: titleText
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: AppStyle.basicTitleSize
            font.family: AppStyle.fontFamily
            font.capitalization: basicDialog.titleCapitalization
            smooth: true
            wrapMode: Text.Wrap
            visible: !basicDialog.fullScreen
        }

        Text {
            id: bodyText
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: AppStyle.basicFontSize
            font.family: AppStyle.fontFamily
            font.capitalization: Font.AllUppercase
            smooth: true
            wrapMode: Text.Wrap
        }

        component FrameButton: Button {
            id: frameButton
            property string faceColor: "#2385b2"
            padding: 0
            background: ButtonFace {
                button: frameButton
                faceColor: frameButton.faceColor
                radius: 0.2 * frameButton.height
                opacity: 1
            }
            contentItem: Text {
                textFormat: Text.PlainText
                text: frameButton.text
                color: frameButton.pressed ? "black" : "white"
                font.pixelSize: frameButton.height / 2.5
                font.family: AppStyle.fontFamily
                font.capitalization: Font.AllUppercase
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                smooth: true
            }
        }

        FrameButton {
            id: cancelBtn
            width: basicDialog.width / 5
            height: basicDialog.width / 22
            text: "Отмена"
            faceColor: "#999"
            visible: basicDialog.showDialogButtons
            onClicked: {
                basicDialog.onCanceled()
                if (basicDialog.destroyOnCancel)
                    basicDialog.closeByUser(cancelBtn)
            }
        }

        FrameButton {
            id: saveBtn
            width: basicDialog.width / 5
            height: basicDialog.width / 22
            text: "Сохранить"
            faceColor: "#2385b2"
            visible: basicDialog.showDialogButtons
            opacity: enabled ? 1 : 0.5
            onClicked: {
                if (basicDialog.destroyOnCancel)
                    basicDialog.closeByUser(saveBtn)
                else
                    basicDialog.visible = false
            }
        }
    }

    // the close button in the top right corner of an overlay
    CornerCloseButton {
        id: cornerClose
        width: 90 * basicDialog.s
        height: width
        x: basicDialog.width - 1.5 * width
        y: width / 2
        z: 10
        visible: !cancelBtn.visible && !basicDialog.fullScreen && !basicDialog.isLoading
                 && !isSyncDialogOn
        onClicked: basicDialog.closeByUser(cornerClose)
    }

    Component.onCompleted: {
        if (!isModal)
            isModal = !insideSettingsStack
        focusBefore = Window.activeFocusItem
        focusBeforeByKey = FocusChain.reachedByKey(focusBefore)
        forceActiveFocus()
        if (fullScreen) {
            headerBar.visible = true
        } else {
            headerBar.visible = false
            updateBackgroundItemSize()
        }
        var h
        if (cancelBtn.parent) {
            h = cancelBtn.height
            if (centerButtons) {
                cancelBtn.anchors.left = panel.horizontalCenter
                cancelBtn.anchors.leftMargin = 0.5 * h
            } else {
                cancelBtn.anchors.right = panel.right
                cancelBtn.anchors.rightMargin = 0.5 * h
            }
            cancelBtn.anchors.bottom = panel.bottom
            cancelBtn.anchors.bottomMargin = 0.5 * h
        }
        if (saveBtn.parent) {
            h = saveBtn.height
            if (centerButtons)
                saveBtn.anchors.right = panel.horizontalCenter
            else
                saveBtn.anchors.right = cancelBtn.left
            saveBtn.anchors.rightMargin = 0.5 * h
            saveBtn.anchors.bottom = panel.bottom
            saveBtn.anchors.bottomMargin = 0.5 * h
        }
        // the title keeps clear of the corner "×" where that reaches over the panel
        titleText.width = Qt.binding(function() { return panel.width - 2 * basicDialog.cornerOverlap })
        titleText.anchors.horizontalCenter = panel.horizontalCenter
        titleText.anchors.top = panel.top
        titleText.anchors.topMargin = Qt.binding(function() { return 25 * basicDialog.s })
        bodyText.width = Qt.binding(function() { return 0.9 * panel.width })
        bodyText.anchors.horizontalCenter = panel.horizontalCenter
        bodyText.anchors.top = titleText.bottom
        bodyText.anchors.topMargin = 25 * s
        if (showWithAnimation)
            showAnimation.restart()
        sized = true
    }
}
