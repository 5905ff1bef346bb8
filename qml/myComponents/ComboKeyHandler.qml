import QtQuick
import QtQuick.Controls.Basic
import "../utils/ComboKeys.js" as ComboKeys

// The keys of a drop-down list, the same for every kind of it. The list hands
// over its key presses and releases (pressed(), released()).
//
// On the closed list Enter and Space open it; the arrows, Home, End and a typed
// letter choose a row at once. On the open list they move its lit row
// (litIndex: one assignment, whatever the mouse did before), Enter and Space
// take the lit row as a click on it does, Escape and Back close only the list.
// The release of a key the list acted on stays with the list, so that the
// frame behind it does not act on it as well (Escape there closes the frame).
// No key reaches a row that cannot be chosen.
QtObject {
    id: handler

    required property ComboBox combo
    // the list's rows: their text and whether one cannot be chosen
    property var rowText: function(i) { return handler.combo.textAt(i) }
    property var rowDisabled: function(i) { return false }
    // the row chosen when a key opens the list, or the row a key chooses on
    // the closed list, told before the choice (the list sets it back when a
    // row that cannot be chosen is reached)
    signal remember(int index)

    // the row lit in the open list (-1: none); the pointer moves it too
    property int litIndex: -1
    // true while a key chooses on the closed list
    property bool stepping: false
    // the key whose release the list keeps (0: none)
    property int heldKey: 0

    readonly property var rows: ({
        count: 0,
        text: function(i) { return handler.rowText(i) },
        disabled: function(i) { return handler.rowDisabled(i) }
    })

    // the list lights its chosen row as it opens and none once it closes, as
    // the control does; the row under the pointer takes the light as the
    // pointer moves. (The popup is not read here: a list whose popup is made
    // late would get it too early.)
    readonly property Connections comboLink: Connections {
        target: handler.combo
        function onHighlightedIndexChanged() { handler.litIndex = handler.combo.highlightedIndex }
    }

    function listView() {
        var popup = combo.popup
        return popup && popup.contentItem instanceof ListView ? popup.contentItem : null
    }

    function open() {
        if (!combo.enabled)
            return
        handler.remember(combo.currentIndex)
        combo.popup.open()
    }

    // the lit row, taken as a click on it takes it: the control makes it the
    // choice, says so (activated) and closes the list. No row lit, or one that
    // cannot be chosen: the list closes and the choice stays.
    function choose() {
        var row = litIndex
        if (row < 0 || row >= combo.count || rows.disabled(row)) {
            combo.popup.close()
            return
        }
        var view = listView()
        var item = null
        if (view) {
            view.forceLayout()
            view.positionViewAtIndex(row, ListView.Contain)
            item = view.itemAtIndex(row)
        }
        if (item && item instanceof AbstractButton) {
            item.clicked()
            return
        }
        combo.currentIndex = row
        combo.activated(row)
        combo.popup.close()
    }

    // One step of a key: on the open list the light moves to the target row,
    // on the closed one the target row is chosen, as a pick with the mouse is.
    function step(key, text) {
        var open = combo.popup.visible
        var from = open && litIndex >= 0 ? litIndex : combo.currentIndex
        rows.count = combo.count
        var to = ComboKeys.target(key, text, from, rows)
        if (to < 0 || to === from)
            return
        if (open) {
            litIndex = to
            var view = listView()
            if (view)
                view.positionViewAtIndex(to, ListView.Contain)
            return
        }
        handler.remember(to)
        stepping = true
        if (to === combo.currentIndex + 1)
            combo.incrementCurrentIndex()   // the control's own step: a binding on the index holds
        else if (to === combo.currentIndex - 1)
            combo.decrementCurrentIndex()
        else {
            combo.currentIndex = to
            combo.activated(to)
        }
        stepping = false
    }

    // Whether the list took the key press.
    function pressed(event) {
        var what = ComboKeys.action(event.key, event.text, event.modifiers, combo.popup.visible)
        if (what === "")
            return false
        if (what === "open" || what === "choose" || what === "close") {
            // held down, these act once
            heldKey = event.key
            if (event.isAutoRepeat)
                return true
            if (what === "open")
                open()
            else if (what === "choose")
                choose()
            else
                combo.popup.close()
            return true
        }
        step(event.key, event.text)
        return true
    }

    // Whether the list keeps the key release.
    function released(event) {
        if (heldKey === 0 || event.key !== heldKey)
            return false
        if (!event.isAutoRepeat)
            heldKey = 0
        return true
    }
}
