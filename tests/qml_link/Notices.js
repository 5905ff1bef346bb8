.pragma library
.import "../../qml/utils/Capitals.js" as Capitals

// The window's info notices (kernel results, page notices): their texts, and
// closing them with "Ok" as the racer does, for they cover the page beneath.

function list(window) {
    var found = []
    var items = window.contentItem.children
    for (var i = 0; i < items.length; ++i)
        if (items[i].objectName === "infoDialog")
            found.push(items[i])
    return found
}

// a notice's words, the marks around the names it quotes dropped
function textOf(notice) {
    return Capitals.plain(notice.infoMessageText)
}

function texts(window) {
    return list(window).map(textOf)
}

// closes every notice with a message (not the busy indicator), top one first,
// each once the one above it has gone (a notice takes no click while it fades)
function closeAll(tc, window) {
    var shown = list(window).filter(function(n) { return !n.isBusy })
    for (var i = shown.length - 1; i >= 0; --i) {
        var notice = shown[i]
        tc.mouseClick(tc.findChild(notice, "okButton"))
        tc.tryVerify(function() { return list(window).indexOf(notice) < 0 }, 3000, "the notice closes")
    }
}

// The top item under the middle of `item`, where a click at it lands.
function topAt(window, item) {
    var root = window.contentItem
    var pt = item.mapToItem(root, item.width / 2, item.height / 2)
    var top = root
    for (;;) {
        var p = root.mapToItem(top, pt.x, pt.y)
        var next = top.childAt(p.x, p.y)
        if (!next)
            return top
        top = next
    }
}

function reaches(window, item) {
    for (var p = topAt(window, item); p; p = p.parent)
        if (p === item)
            return true
    return false
}

// Clicks the middle of `item` once nothing lies over it: a notice, the link's toast or
// busy sign, or a closing shield that came up late on a loaded machine would take the
// click. After 5 s it clicks all the same and names what lies over it: the test's own
// checks then tell whether the click arrived.
function clickWhenFree(tc, window, item) {
    for (var i = 0; i < 50 && !reaches(window, item); ++i)
        tc.wait(100)
    if (!reaches(window, item)) {
        var top = topAt(window, item)
        console.log("a click at " + item + " \"" + item.objectName + "\" lands on " + top + " \"" + top.objectName + "\"")
    }
    tc.mouseClick(item)
}
