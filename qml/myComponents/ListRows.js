.pragma library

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
