.pragma library

// The entry of a settings list (inputs, outputs, sensors) that the row at
// `index` shows, or null: a row the list is taking away (its page rebuilds its
// rows when the device's settings come) has index -1 for its last moments.
function entryAt(list, index) {
    return list && index >= 0 && index < list.length ? list[index] : null
}

// Runs updateRowContent() on every row of the list that declares it, once
// the list has taken pending model changes in. Kept apart from the rows:
// the row that asks for it may be the one the list has just dropped.
function refreshAll(listView) {
    if (!listView)
        return
    if (typeof listView.forceLayout === "function")
        listView.forceLayout()
    for (var i = 0; i < listView.count; ++i) {
        var item = listView.itemAtIndex(i)
        if (item && typeof item.updateRowContent === "function")
            item.updateRowContent()
    }
}

function refreshRow(listView, index) {
    var item = listView ? listView.itemAtIndex(index) : null
    if (item && typeof item.updateRowContent === "function")
        item.updateRowContent()
}

// Scrolls the list so that row newIndex stands in the middle of the view, as
// far as the content allows.
function scrollToIndex(listView, newIndex) {
    if (!listView)
        return
    var count = listView.count
    if (count <= 0)
        return
    var index = Math.max(0, Math.min(newIndex, count - 1))
    var viewHeight = listView.height
    var meanHeight = listView.contentHeight / count
    var top = 0
    for (var i = 0; i < index; ++i) {
        var item = listView.itemAtIndex(i)
        top += item ? item.height : meanHeight
    }
    var target = listView.itemAtIndex(index)
    var rowHeight = target ? target.height : meanHeight
    var newContentY = top - viewHeight / 2 + rowHeight / 2
    listView.contentY = Math.max(0, Math.min(newContentY, listView.contentHeight - viewHeight))
}
