import QtQuick
import QtQuick.Controls.Basic
import "../utils/ShellRules.js" as ShellRules
import "../utils/Capitals.js" as Capitals
import "../utils/FocusChain.js" as FocusChain
import "../utils/ClosingShields.js" as ClosingShields
import "MessageBoxes.js" as MessageBoxes

// The modal message box: a notice, a question (with cancel), a text prompt
// or an integer/decimal prompt. It opens itself once created and removes
// itself when answered; creators read the answer from the box in their
// onAccepted handler.
Popup {
    id: box

    property string dialogTitle: "Внимание!"
    property string dialogText: ""
    property string acceptBtnText: "Ок"
    property string acceptBtnColor: "#67AA43"
    property string cancelBtnText: "Отмена"
    property string cancelBtnColor: "#67AA43"
    property int acceptBtnDelay: 0
    property bool isCancelBtnVisible: false
    property bool isExitBtnVisible: false
    property bool isTextInput: false
    property bool isIntInput: false
    property bool isFloatInput: false
    property int intValue: 0
    property int intFrom: 0
    property int intTo: 10000
    property real floatValue: 0
    property real floatFrom: 0
    property real floatTo: 10000
    property int floatDec: 2

    readonly property real s: AppStyle.pixelScale
    readonly property bool isNumberInput: isIntInput || isFloatInput
    readonly property bool isPrompt: isTextInput || isNumberInput
    property real minWidth: isNumberInput ? 500 * s : 400 * s
    property real calcWidth: cancelBtn.width + okBtn.width + 5 * (25 * s)
    readonly property real numberOffset: dialogText === "" ? 10 * s : 40 * s + dialogTextLbl.contentHeight

    property bool delayRunning: false
    property bool answered: false
    // what held the keyboard focus when the box opened takes it back when it closes
    property Item focusBefore: null
    property bool focusBeforeByKey: false

    signal onAccepted()
    signal onCanceled()

    // `button`: the button clicked, which keeps its clicks for the double-click
    // time once the box has gone (none for a key)
    function acceptClicked(button) {
        if (answered)
            return
        answered = true
        ClosingShields.holdButton(button, parent, 0)
        if (isTextInput)
            dialogText = textInput.text.trim()
        intValue = intInput.intValue
        floatValue = floatInput.floatValue
        console.debug(AppLog.ui, "OK clicked")
        onAccepted()
        noteKeysTaken()
        close()
        destroy()
    }

    function cancelClicked(button) {
        if (answered)
            return
        answered = true
        ClosingShields.holdButton(button, parent, 0)
        onCanceled()
        noteKeysTaken()
        close()
        destroy()
    }

    // Escape answers the box with the answer that changes nothing: the corner
    // "×" where it has one (its cancel may discard), else the cancel button; a
    // notice it only closes.
    function answerByEscape() {
        if (!opened || answered)
            return
        if (isExitBtnVisible) {
            answered = true
            close()
        } else if (isCancelBtnVisible) {
            cancelClicked()
        } else {
            close()
        }
    }

    // Tab and Shift+Tab go round the box's own stops; the first ring is on the
    // answer that changes nothing.
    property bool tabbed: false
    readonly property var stopItems: ({ entry: isTextInput ? textInput : (isIntInput ? intInput : (isFloatInput ? floatInput : null)),
                                        exit: cornerCloseIcon, cancel: cancelBtn, ok: okBtn })
    function tabStopNames() {
        return MessageBoxes.tabStops({ entry: isPrompt, exit: isExitBtnVisible, cancel: isCancelBtnVisible,
                                       ok: okBtn.enabled })
    }
    function stopNameOf(item) {
        for (var name in stopItems) {
            if (stopItems[name] && stopItems[name] === item)
                return name
        }
        return ""
    }
    function moveByTab(event, forward) {
        event.accepted = true
        if (answered)
            return
        var from = tabbed ? stopNameOf(panel.Window.activeFocusItem) : ""
        var to = MessageBoxes.nextStop(tabStopNames(), from, forward,
                                       MessageBoxes.safeAnswer({ exit: isExitBtnVisible, cancel: isCancelBtnVisible }))
        if (to === "")
            return
        tabbed = true
        stopItems[to].forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }
    // Enter on a ringed button: OK follows the rule below; the cancel button
    // is never taken for OK
    function enterOnButton(event) {
        event.accepted = true
        if (panel.Window.activeFocusItem !== cancelBtn)
            tryAcceptByEnter(event)
    }

    function canAcceptByEnter() {
        return opened && !answered && okBtn.enabled && (isPrompt || !isCancelBtnVisible)
    }

    function tryAcceptByEnter(event) {
        if (canAcceptByEnter()) {
            event.accepted = true
            acceptClicked()
        }
    }

    width: (isCancelBtnVisible && calcWidth > minWidth) ? calcWidth : minWidth
    height: buttonsRow.height + dialogTitleLbl.height
            + (isPrompt ? 2 * AppStyle.textInputHeight : dialogTextLbl.height) + 45 * s
    anchors.centerIn: parent
    modal: true
    focus: true
    // Escape closes the box on its release, so that the release does not go on
    // to the page beneath (whose frame closes on the release of Escape)
    closePolicy: Popup.CloseOnPressOutsideParent

    // Escape hides the box: nothing refers to it any more, so it goes. The
    // keys go back to what had them.
    onClosed: {
        if (focusBefore && focusBefore.visible && focusBefore.enabled && !keysTaken)
            FocusChain.focusAgain(focusBefore, focusBeforeByKey)
        destroy()
    }
    // what an answer opened (a page, another box) took the keys: it keeps them
    property bool keysTaken: false
    function noteKeysTaken() {
        for (var p = panel.Window.activeFocusItem; p; p = p.parent) {
            if (p === box.contentItem || p === box.contentItem.parent || p === panel || p === buttonsRow)
                return
        }
        keysTaken = panel.Window.activeFocusItem !== null
    }

    Timer {
        id: acceptBtnTimer
        interval: Math.max(0, box.acceptBtnDelay)
        repeat: false
        running: false
        onTriggered: box.delayRunning = false
    }

    background: Rectangle {
        color: "#222"
        radius: 30 * box.s
        border.width: 1
        border.color: "#555"
    }

    // Everything laid on the panel, in the panel's coordinates. It lives in
    // the content area so that its fields and buttons take the pointer; it
    // has the keyboard focus outside prompts and handles Return and Enter.
    Item {
        id: panel
        objectName: "panel"
        x: -box.leftPadding
        y: -box.topPadding
        width: box.width
        height: box.height
        focus: !box.isPrompt

        Keys.onReturnPressed: (event) => { box.tryAcceptByEnter(event); event.accepted = true }
        Keys.onEnterPressed: (event) => { box.tryAcceptByEnter(event); event.accepted = true }
        Keys.onEscapePressed: (event) => { event.accepted = true }
        Keys.onReleased: (event) => {
            if (event.key !== Qt.Key_Escape || event.isAutoRepeat)
                return
            event.accepted = true
            box.answerByEscape()
        }
        Keys.onTabPressed: (event) => box.moveByTab(event, true)
        Keys.onBacktabPressed: (event) => box.moveByTab(event, false)


        CornerCloseButton {
            id: cornerCloseIcon
            width: 60 * box.s
            height: width
            x: box.width
            y: -60 * box.s
            z: 10
            visible: box.isExitBtnVisible
            Keys.onTabPressed: (event) => box.moveByTab(event, true)
            Keys.onBacktabPressed: (event) => box.moveByTab(event, false)
            onClicked: {
                if (box.answered)
                    return
                box.answered = true
                ClosingShields.holdButton(cornerCloseIcon, box.parent, 0)
                box.close()
            }
        }

        BasicLabel {
            id: dialogTitleLbl
            width: 0.9 * box.width
            anchors.horizontalCenter: parent.horizontalCenter
            y: 30 * box.s
            padding: 30 * box.s
            text: box.dialogTitle
            color: "white"
            font.pixelSize: AppStyle.basicTitleSize
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
        }

        BasicLabel {
            id: dialogTextLbl
            objectName: "dialogTextLabel"
            width: box.width
            anchors.top: dialogTitleLbl.bottom
            leftPadding: 20 * box.s
            rightPadding: 20 * box.s
            bottomPadding: 20 * box.s
            topPadding: -10 * box.s
            // in capitals the program's words only: a quoted name or path stays as written
            font.capitalization: Font.MixedCase
            text: ShellRules.capitalizedNotice(box.dialogText)
            color: "white"
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            visible: !box.isTextInput
        }

        MyTextField {
            id: textInput
            objectName: "textInput"
            Keys.onTabPressed: (event) => box.moveByTab(event, true)
            Keys.onBacktabPressed: (event) => box.moveByTab(event, false)
            visible: box.isTextInput
            width: 0.7 * box.width
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: dialogTitleLbl.bottom
            anchors.topMargin: 20 * box.s
        }

        IntTextField {
            id: intInput
            objectName: "intInput"
            Keys.onTabPressed: (event) => box.moveByTab(event, true)
            Keys.onBacktabPressed: (event) => box.moveByTab(event, false)
            visible: box.isIntInput
            enabled: true
            width: 200 * box.s
            height: AppStyle.textInputHeight
            font.pixelSize: height / 2
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: dialogTitleLbl.bottom
            anchors.topMargin: box.numberOffset
        }

        FloatTextField {
            id: floatInput
            objectName: "floatInput"
            Keys.onTabPressed: (event) => box.moveByTab(event, true)
            Keys.onBacktabPressed: (event) => box.moveByTab(event, false)
            visible: box.isFloatInput
            enabled: true
            floatDec: 2
            width: 200 * box.s
            height: AppStyle.textInputHeight
            font.pixelSize: height / 2
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: dialogTitleLbl.bottom
            anchors.topMargin: box.numberOffset
        }

        Text {
            id: lowerRangeLbl
            textFormat: Text.PlainText
            visible: box.isNumberInput
            height: AppStyle.textInputHeight
            anchors.right: intInput.left
            anchors.rightMargin: 20 * box.s
            anchors.top: dialogTitleLbl.bottom
            anchors.topMargin: box.numberOffset
            text: "от " + (box.isIntInput ? box.intFrom : box.floatFrom)
            color: "white"
            opacity: 0.7
            font.pixelSize: Math.max(1, height / 2)
            verticalAlignment: Text.AlignVCenter
        }

        Text {
            id: upperRangeLbl
            textFormat: Text.PlainText
            visible: box.isNumberInput
            height: AppStyle.textInputHeight
            anchors.left: intInput.right
            anchors.leftMargin: 20 * box.s
            anchors.top: dialogTitleLbl.bottom
            anchors.topMargin: box.numberOffset
            text: "до " + (box.isIntInput ? box.intTo : box.floatTo)
            color: "white"
            opacity: 0.7
            font.pixelSize: Math.max(1, height / 2)
            verticalAlignment: Text.AlignVCenter
        }
    }

    Item {
        id: buttonsRow
        width: parent.width
        height: okBtn.height + 15 * box.s
        anchors.bottom: parent.bottom

        // the keys of a ringed button: Escape and Enter as on the panel
        Keys.onReturnPressed: (event) => box.enterOnButton(event)
        Keys.onEnterPressed: (event) => box.enterOnButton(event)
        Keys.onEscapePressed: (event) => { event.accepted = true }
        Keys.onReleased: (event) => {
            if (event.key !== Qt.Key_Escape || event.isAutoRepeat)
                return
            event.accepted = true
            box.answerByEscape()
        }

        BasicButton {
            id: okBtn
            objectName: "okBtn"
            Keys.onTabPressed: (event) => box.moveByTab(event, true)
            Keys.onBacktabPressed: (event) => box.moveByTab(event, false)
            text: box.acceptBtnText
            color: box.acceptBtnColor
            textHorizontalAlignment: Text.AlignHCenter
            enabled: box.acceptBtnDelay > 0 ? !box.delayRunning
                                            : (!box.isTextInput || textInput.text.trim() !== "")
            anchors.right: parent.right
            anchors.rightMargin: 25 * box.s
            anchors.verticalCenter: parent.verticalCenter
            onClicked: box.acceptClicked(okBtn)
        }

        BasicButton {
            id: cancelBtn
            objectName: "cancelBtn"
            Keys.onTabPressed: (event) => box.moveByTab(event, true)
            Keys.onBacktabPressed: (event) => box.moveByTab(event, false)
            visible: box.isCancelBtnVisible
            text: box.cancelBtnText
            color: box.cancelBtnColor
            textHorizontalAlignment: Text.AlignHCenter
            anchors.left: parent.left
            anchors.leftMargin: 25 * box.s
            anchors.verticalCenter: parent.verticalCenter
            onClicked: box.cancelClicked(cancelBtn)
        }
    }

    // what has the keys now, before the box takes them
    onAboutToShow: {
        focusBefore = panel.Window.activeFocusItem
        focusBeforeByKey = FocusChain.reachedByKey(focusBefore)
    }

    Component.onCompleted: {
        // an entry is edited as written: no mark reaches what the user types
        textInput.text = Capitals.plain(dialogText)
        open()
        if (acceptBtnDelay > 0) {
            delayRunning = true
            acceptBtnTimer.start()
        }
        intInput.intFrom = intFrom
        intInput.intTo = intTo
        intInput.intValue = intValue
        floatInput.floatFrom = floatFrom
        floatInput.floatTo = floatTo
        floatInput.floatValue = floatValue
        floatInput.floatDec = floatDec
        focusEntry()
        // opening moves the focus through the popup, which drops a
        // selection: select again once that has settled
        Qt.callLater(focusEntry)
    }

    function focusEntry() {
        if (answered)
            return
        var field = isTextInput ? textInput : (isIntInput ? intInput : (isFloatInput ? floatInput : null))
        if (field) {
            field.forceActiveFocus()
            field.selectAll()
        } else {
            panel.forceActiveFocus()
        }
    }
}
