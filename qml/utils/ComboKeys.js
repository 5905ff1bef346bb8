.pragma library

// The keys of a drop-down list. The rows are given as { count, text(i),
// disabled(i) }; a disabled row is listed but cannot be chosen, so no key
// leads to it. Every search here walks the rows once at most.

// A typed character that searches the rows: printable, without Ctrl, Alt or
// Meta. Space opens and chooses; Tab, Shift+Tab, Escape and Back carry
// control characters and go on to the frame.
function isSearchText(key, text, modifiers) {
    if (key === Qt.Key_Space)
        return false
    var s = String(text)
    if (s.length === 0 || s.trim() === "")
        return false
    var c = s.charCodeAt(0)
    if (c < 32 || c === 127)
        return false
    return (modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier)) === 0
}

function isMovingKey(key) {
    return key === Qt.Key_Up || key === Qt.Key_Down || key === Qt.Key_Home || key === Qt.Key_End
}

// The first row from `from` going by `step` (+1 or -1) that can be chosen;
// -1 when there is none.
function firstChoosable(rows, from, step) {
    for (var i = from; i >= 0 && i < rows.count; i += step) {
        if (!rows.disabled(i))
            return i
    }
    return -1
}

// The row a moving key or a typed character leads to from the row `from`
// (-1: none lit or chosen); -1 when it leads to no row that can be chosen.
// A character finds the next row after `from` whose text starts with it,
// round the list, in any case of letters.
function target(key, text, from, rows) {
    var n = rows.count
    if (key === Qt.Key_Down)
        return firstChoosable(rows, Math.max(from + 1, 0), 1)
    if (key === Qt.Key_Up)
        return firstChoosable(rows, Math.min(from - 1, n - 1), -1)
    if (key === Qt.Key_Home)
        return firstChoosable(rows, 0, 1)
    if (key === Qt.Key_End)
        return firstChoosable(rows, n - 1, -1)
    var typed = String(text).toLowerCase()
    if (typed === "")
        return -1
    var start = from < 0 || from >= n ? -1 : from
    for (var k = 1; k <= n; ++k) {
        var i = (start + k) % n
        if (!rows.disabled(i) && String(rows.text(i)).toLowerCase().indexOf(typed) === 0)
            return i
    }
    return -1
}

// What a key press does to the list:
//   "open"   the closed list opens (Enter, Space);
//   "choose" the open list takes its lit row, as a click on it does (Enter, Space);
//   "close"  the open list closes, the choice unchanged (Escape, Back);
//   "step"   the lit row of the open list, or the choice of the closed one,
//            moves to target() (arrows, Home, End, a typed character);
//   ""       the key is not the list's (Tab, Escape on a closed list, ...).
function action(key, text, modifiers, open) {
    if (key === Qt.Key_Return || key === Qt.Key_Enter || key === Qt.Key_Space)
        return open ? "choose" : "open"
    if (key === Qt.Key_Escape || key === Qt.Key_Back)
        return open ? "close" : ""
    if (isMovingKey(key) || isSearchText(key, text, modifiers))
        return "step"
    return ""
}
