import QtQuick
import QtQuick.Controls.Basic

// Drop-down list of the settings pages. Rows whose `disabled` field is true
// are listed but cannot be chosen; the popup is as wide as the widest row
// and is placed where it fits the window; a dark backdrop covers the window
// while it is open. Created disabled: pages fill it, select the stored row
// and then enable it.
ComboBox {
    id: control

    property string comboColor: "#2385b2"
    property string textColor: "#fff"
    property string borderColor: "transparent"
    property bool uppercase: true
    property bool focusHighlight: false
    property int currentIndexCache: 0
    property string disabledRole: "disabled"
    property real listFontPixelSize: AppStyle.isMobile ? control.height / 2.4 : 18 * AppStyle.pixelScale
    property string listFontFamily: AppStyle.fontFamily
    property int listFontCapitalization: Font.MixedCase
    property real listRowHeight: AppStyle.isMobile ? control.height : 40 * AppStyle.pixelScale
    property real popupCalculatedWidth: 1.1 * control.width
    // the space either side of a row's text in the open list: less than the
    // room the list's width leaves beside its widest text
    readonly property real rowPadding: 10 * AppStyle.pixelScale
    property Item backdropInstance: null
    // true while a key steps the closed list: the choice is made, but what a
    // pick with the mouse opens next (a side panel) waits for the user
    property bool steppingByKey: false
    property int placementTries: 0

    enabled: false
    opacity: enabled ? 1 : 0.5
    width: 300 * AppStyle.pixelScale
    height: AppStyle.comboHeight
    textRole: "text"
    leftPadding: 0
    rightPadding: 0
    topPadding: 0
    bottomPadding: 0
    indicator: Item {}

    function getModelItem(idx) {
        if (idx < 0 || model === undefined || model === null || model.count === undefined
                || idx >= model.count)
            return null
        return model.get(idx)
    }

    function getModelText(idx) {
        var item = getModelItem(idx)
        if (!item)
            return ""
        if (item[textRole] !== undefined)
            return item[textRole]
        if (item.text !== undefined)
            return item.text
        return ""
    }

    function isIndexDisabled(idx) {
        var item = getModelItem(idx)
        return item ? item[disabledRole] === true : false
    }

    function estimatePopupWidthFromModel() {
        var w = control.width
        if (model === undefined || model === null || model.count === undefined)
            return w
        for (var i = 0; i < model.count; ++i) {
            textMeasurer.text = getModelText(i)
            w = Math.max(w, textMeasurer.advanceWidth)
        }
        return w + 30 * AppStyle.pixelScale
    }

    function updatePopupWidth() {
        popupCalculatedWidth = Math.max(1.1 * control.width, estimatePopupWidthFromModel())
    }

    function updatePopupHeight() {
        if (!comboPopup.visible)
            return
        var win = control.Window.window
        if (!win)
            return
        if (control.popupList.count === 0 || !control.popupList.itemAtIndex(0)) {
            // an empty list never gets a row: nothing to place
            if (model === undefined || model === null || control.count === 0)
                return
            if (++placementTries < 100)
                Qt.callLater(control.updatePopupHeight)
            return
        }
        placementTries = 0
        var corner = control.mapToItem(null, 0, 0)
        var cx = corner.x
        var cy = corner.y
        var cw = control.width
        var ch = control.height
        var W = win.width
        var H = win.height
        var r = listRowHeight
        var c = control.popupList.contentHeight
        var pw = comboPopup.width
        var m = 5 * AppStyle.pixelScale
        var above = cy
        var below = H - (cy + ch)
        var left = cx
        var right = W - (cx + cw)
        var visibleRows = Math.floor((Math.max(above, below) - 20) / r)
        var contentRows = Math.ceil(c / r)
        var rows, h, x, y
        if (c <= below - m || c <= above - m) {
            rows = Math.min(contentRows, visibleRows)
            h = rows * r
            y = below >= above ? ch + m : -(h + m)
            x = -0.05 * cw
        } else {
            rows = Math.min(contentRows, Math.floor((H - 2 * m) / r))
            h = rows * r
            if (right >= pw + m)
                x = cw + m
            else if (left >= pw + m)
                x = -pw - m
            else
                x = -0.05 * cw
            y = -cy + (H - h) / 2
        }
        comboPopup.x = x
        comboPopup.y = y
        comboPopup.height = h + 3 * AppStyle.pixelScale
    }

    // a combo box that goes while its list is open takes its backdrop along
    Component.onDestruction: {
        if (backdropInstance)
            backdropInstance.destroy()
    }

    onPressedChanged: {
        if (pressed)
            currentIndexCache = currentIndex
    }

    // Space opens the list, as the style has it; so does Enter (whose release
    // would close it again at once)
    property bool openedByEnter: false
    Keys.onReturnPressed: function(event) { event.accepted = control.openFromKeyboard(event) }
    Keys.onEnterPressed: function(event) { event.accepted = control.openFromKeyboard(event) }
    Keys.onReleased: function(event) {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && openedByEnter) {
            event.accepted = true
            if (!event.isAutoRepeat)
                openedByEnter = false
        }
    }
    function openFromKeyboard(event) {
        if (comboPopup.visible)
            return false
        if (event && event.isAutoRepeat)
            return true
        currentIndexCache = currentIndex
        openedByEnter = true
        comboPopup.open()
        return true
    }

    onActivated: function(index) {
        if (isIndexDisabled(index))
            currentIndex = currentIndexCache
        else
            focusHighlight = false
    }

    // The keys that move through the rows (Up, Down, Home, End and a typed
    // letter) reach only rows that can be chosen: a disabled row is passed
    // over, and a step that finds none is refused. On a closed list the row
    // reached is the choice, as a click on it would be; on the open list the
    // highlight moves and Enter chooses.
    Keys.onPressed: function(event) { event.accepted = control.stepByKey(event.key, event.text, event.modifiers) }

    // The row a key leads to from `from`, or -1 when there is none to choose.
    function keyTarget(key, text, from) {
        var n = count
        var i
        if (key === Qt.Key_Down) {
            for (i = Math.max(from + 1, 0); i < n; ++i)
                if (!isIndexDisabled(i))
                    return i
            return -1
        }
        if (key === Qt.Key_Up) {
            for (i = Math.min(from - 1, n - 1); i >= 0; --i)
                if (!isIndexDisabled(i))
                    return i
            return -1
        }
        if (key === Qt.Key_Home)
            return keyTarget(Qt.Key_Down, "", -1)
        if (key === Qt.Key_End)
            return keyTarget(Qt.Key_Up, "", n)
        // a letter: the next row after `from` whose text starts with it, round the list
        var typed = String(text).toLowerCase()
        for (var k = 1; k <= n; ++k) {
            i = ((from < 0 ? -1 : from) + k) % n
            if (!isIndexDisabled(i) && String(getModelText(i)).toLowerCase().indexOf(typed) === 0)
                return i
        }
        return -1
    }

    // Whether the key was one that moves through the rows (taken either way).
    function stepByKey(key, text, modifiers) {
        var moving = key === Qt.Key_Up || key === Qt.Key_Down || key === Qt.Key_Home || key === Qt.Key_End
        // a printable character: Tab, Shift+Tab, Escape and Back carry control
        // characters and go on to the frame
        var letter = !moving && key !== Qt.Key_Space && String(text).length > 0 && String(text).trim() !== ""
                     && String(text).charCodeAt(0) >= 32 && String(text).charCodeAt(0) !== 127
                     && (modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier)) === 0
        if (!moving && !letter)
            return false
        var open = comboPopup.visible
        var from = open && highlightedIndex >= 0 ? highlightedIndex : currentIndex
        var to = keyTarget(key, text, from)
        if (to < 0 || to === from)
            return true
        if (open) {
            // the open list moves its highlight a row at a time
            while (highlightedIndex < to && highlightedIndex < count - 1)
                incrementCurrentIndex()
            while (highlightedIndex > to && highlightedIndex > 0)
                decrementCurrentIndex()
            return true
        }
        currentIndexCache = to
        steppingByKey = true
        if (to === currentIndex + 1) {
            incrementCurrentIndex()         // the control's own step: a binding on the index holds
        } else if (to === currentIndex - 1) {
            decrementCurrentIndex()
        } else {
            currentIndex = to
            activated(to)
        }
        steppingByKey = false
        return true
    }

    TextMetrics {
        id: textMeasurer
        font.pixelSize: control.listFontPixelSize > 0 ? control.listFontPixelSize : 1
        font.family: control.listFontFamily
        font.capitalization: control.listFontCapitalization
        font.bold: true
    }

    Component {
        id: backdropComponent
        Rectangle {
            id: backdrop
            anchors.fill: parent
            color: "black"
            opacity: 0.7
            MouseArea {
                anchors.fill: parent
                onClicked: comboPopup.close()
            }
        }
    }

    background: ComboFace {
        combo: control
        lit: control.pressed || control.down
    }

    contentItem: ComboCurrentText {
        combo: control
    }

    delegate: ItemDelegate {
        id: rowDelegate
        readonly property bool itemDisabled: control.isIndexDisabled(index)
        readonly property bool isCurrent: control.currentIndex === index
        width: comboPopup.width - 2
        height: control.listRowHeight
        // the style's padding would leave a row on a small window no room for its text
        topPadding: 0
        bottomPadding: 0
        leftPadding: control.rowPadding
        rightPadding: control.rowPadding
        enabled: !itemDisabled
        opacity: itemDisabled ? 0.6 : 1.0
        highlighted: !itemDisabled && control.highlightedIndex === index

        contentItem: Text {
            textFormat: Text.PlainText
            text: control.getModelText(index)
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            color: rowDelegate.itemDisabled ? "#999999" : "white"
            font.bold: rowDelegate.isCurrent
            font.pixelSize: control.listFontPixelSize > 0 ? control.listFontPixelSize : 1
            font.family: control.listFontFamily
            font.capitalization: control.listFontCapitalization
        }
        background: Rectangle {
            color: rowDelegate.itemDisabled ? "#222222" : (rowDelegate.isCurrent ? "#FF512F" : "transparent")
            opacity: rowDelegate.isCurrent ? 0.8 : 1
            border.width: 1 * AppStyle.pixelScale
            border.color: (!rowDelegate.itemDisabled && rowDelegate.highlighted && !rowDelegate.isCurrent)
                          ? "#aaa" : "transparent"
            radius: 0.02 * rowDelegate.width
        }
    }

    // The popup and its list are declared here and handed over: an id inside an
    // object written straight into a deferred property (popup, contentItem) would
    // take that property out of deferred creation.
    popup: comboPopup

    Popup {
        id: comboPopup
        x: -0.05 * control.width
        y: control.height - 1
        width: control.popupCalculatedWidth
        padding: 1
        modal: false

        contentItem: control.popupList

        readonly property real cornerRadius: 7 * AppStyle.pixelScale

        background: Item {

            // A soft glow around the list drawn as rings 2 px wide whose opacity
            // falls off as a Gaussian blur (deviation about 5 px) of the list's
            // edge does, so that no graphical effect has to be loaded. The list
            // itself is dark grey lit a little by the glow beneath it, and hides
            // what lies behind.
            Repeater {
                model: [0.42, 0.28, 0.16, 0.085, 0.04, 0.016]
                Rectangle {
                    required property real modelData
                    required property int index
                    anchors.fill: parent
                    anchors.margins: -2 * (index + 1)
                    radius: comboPopup.cornerRadius + 2 * (index + 1)
                    color: "transparent"
                    border.width: 2
                    border.color: control.visualFocus ? "#0066ff" : "#aaaaaa"
                    opacity: 0.85 * modelData * (control.visualFocus ? 0.2 : 1)
                }
            }
            Rectangle {
                anchors.fill: parent
                radius: comboPopup.cornerRadius
                color: control.visualFocus ? "#2b2f36" : "#424242"
            }
        }

        onVisibleChanged: {
            if (visible) {
                control.currentIndexCache = control.currentIndex
                control.placementTries = 0
                control.updatePopupWidth()
                Qt.callLater(control.updatePopupHeight)
                if (!control.backdropInstance) {
                    var win = control.Window.window
                    if (win)
                        control.backdropInstance = backdropComponent.createObject(win.contentItem)
                }
            } else if (control.backdropInstance) {
                control.backdropInstance.destroy()
                control.backdropInstance = null
            }
        }
    }

    // the popup's list: held here without a parent item, so that the popup takes it in
    readonly property ListView popupList: ListView {
        clip: true
        implicitHeight: contentHeight
        model: comboPopup.visible ? control.delegateModel : null
        currentIndex: control.highlightedIndex

        ScrollIndicator.vertical: ScrollIndicator {
            active: true
            visible: true
            onActiveChanged: {
                if (!active)
                    active = true
            }
        }
    }
}
