import QtQuick
import "ListRows.js" as ListRows

// Row of the editable lists: blinks, moves within its list, removes itself
// with an animation and scrolls its list to a row. Rows may declare
// updateRowContent() to re-read what they show from the model.
Rectangle {
    id: row

    property alias colorHighlightAnim: highlightAnim
    property alias colorNormalAnim: normalAnim
    property alias removeRowAnimation: removeAnim
    // set while this row runs its removal animation
    property bool rowRemoving: false
    property var pendingListView: null
    property int pendingIndex: -1

    x: 0
    color: "#F4F5F7"
    border.width: 1
    border.color: "lightGray"

    ColorAnimation {
        id: highlightAnim
        target: row
        property: "color"
        to: "#d1ecff"
        duration: 400
        easing.type: Easing.Linear
        onStopped: normalAnim.start()
    }
    ColorAnimation {
        id: normalAnim
        target: row
        property: "color"
        to: "#F4F5F7"
        duration: 1000
        easing.type: Easing.Linear
    }
    NumberAnimation {
        id: removeAnim
        duration: 300
        easing.type: Easing.InOutQuad
        onFinished: row.finishRemoval()
    }

    function blinkColor() {
        normalAnim.stop()
        highlightAnim.stop()
        highlightAnim.start()
    }

    // true while a row of the list is being removed: the indexes of the
    // list are about to change, so no other move or removal may start
    function listBusy(listView) {
        if (!listView)
            return false
        for (var i = 0; i < listView.count; ++i) {
            var item = listView.itemAtIndex(i)
            if (item && item.rowRemoving === true)
                return true
        }
        return false
    }

    function smoothScrollToIndex(targetListView, newIndex) {
        ListRows.scrollToIndex(targetListView, newIndex)
    }

    function moveInListView(targetListView, from, to) {
        if (listBusy(targetListView))
            return
        var moved = targetListView.itemAtIndex(from)
        targetListView.model.move(from, to, 1)
        if (moved) {
            moved.colorNormalAnim.stop()
            moved.colorHighlightAnim.stop()
            moved.colorHighlightAnim.start()
        }
        // the list may rebuild its rows before these run, and then nothing
        // of this row may be reached: they hold the library itself
        var rows = ListRows
        Qt.callLater(function() {
            if (!targetListView)
                return
            rows.refreshRow(targetListView, from)
            rows.refreshRow(targetListView, to)
            Qt.callLater(function() { rows.scrollToIndex(targetListView, to) })
        })
    }

    function removeInListView(listView, index) {
        if (index < 0 || index >= listView.model.count) {
            console.debug(AppLog.ui, "Invalid index for deletion:", index)
            return
        }
        if (listBusy(listView))
            return
        var item = listView.itemAtIndex(index)
        if (!item) {
            console.debug(AppLog.ui, "Item not found for deletion:", index)
            return
        }
        var anim = item.removeRowAnimation
        anim.target = item
        if (index === 0) {
            anim.property = "opacity"
            anim.to = 0
        } else {
            anim.property = "height"
            anim.to = 10 * AppStyle.pixelScale
        }
        item.pendingListView = listView
        item.pendingIndex = index
        item.rowRemoving = true
        anim.start()
    }

    function finishRemoval() {
        var listView = pendingListView
        var index = pendingIndex
        if (!rowRemoving || !listView)
            return
        pendingListView = null
        pendingIndex = -1
        rowRemoving = false
        listView.model.remove(index)
        // this row goes with the removal: nothing of it may run after this
        ListRows.refreshAll(listView)
    }
}
