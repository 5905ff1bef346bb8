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
