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

    function refreshRow(listView, index) {
        var item = listView.itemAtIndex(index)
        if (item && typeof item.updateRowContent === "function")
            item.updateRowContent()
    }

    function smoothScrollToIndex(targetListView, newIndex) {
        var count = targetListView.count
        if (count <= 0)
            return
        var index = Math.max(0, Math.min(newIndex, count - 1))
        var viewHeight = targetListView.height
        var meanHeight = targetListView.contentHeight / count
        var top = 0
        for (var i = 0; i < index; ++i) {
            var item = targetListView.itemAtIndex(i)
            top += item ? item.height : meanHeight
        }
        var target = targetListView.itemAtIndex(index)
        var rowHeight = target ? target.height : meanHeight
        var newContentY = top - viewHeight / 2 + rowHeight / 2
        newContentY = Math.max(0, Math.min(newContentY, targetListView.contentHeight - viewHeight))
        targetListView.contentY = newContentY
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
        Qt.callLater(function() {
            if (!targetListView)
                return
            refreshRow(targetListView, from)
            refreshRow(targetListView, to)
            Qt.callLater(function() {
                if (targetListView)
                    smoothScrollToIndex(targetListView, to)
            })
        })
    }

    function removeInListView(listView, index) {
        if (index < 0 || index >= listView.model.count) {
            console.log("Invalid index for deletion:", index)
            return
        }
        if (listBusy(listView))
            return
        var item = listView.itemAtIndex(index)
        if (!item) {
            console.log("Item not found for deletion:", index)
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
