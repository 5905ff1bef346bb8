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

    onActivated: function(index) {
        if (isIndexDisabled(index))
            currentIndex = currentIndexCache
        else
            focusHighlight = false
    }

    // Enter and Space open the list and take its lit row; the arrows, Home,
    // End and a typed letter reach only rows that can be chosen: on a closed
    // list the row reached is the choice, as a click on it would be, on the
    // open list the light moves and Enter chooses; Escape closes only the list.
    readonly property ComboKeyHandler keys: ComboKeyHandler {
        id: keyHandler
        combo: control
        rowText: function(i) { return control.getModelText(i) }
        rowDisabled: function(i) { return control.isIndexDisabled(i) }
        onRemember: function(index) { control.currentIndexCache = index }
    }
    // true while a key steps the closed list: the choice is made, but what a
    // pick with the mouse opens next (a side panel) waits for the user
    readonly property alias steppingByKey: keyHandler.stepping
    // the row lit in the open list, by the keys or under the pointer
    readonly property alias litIndex: keyHandler.litIndex
    Keys.onPressed: function(event) { event.accepted = keyHandler.pressed(event) }
    Keys.onReleased: function(event) { event.accepted = keyHandler.released(event) }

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
        highlighted: !itemDisabled && control.litIndex === index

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
        currentIndex: control.litIndex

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
