.pragma library

// How a text the program puts together shows a name it quotes. Most texts are
// drawn in capitals; a user's name (an output, a function, a sensor, a keypad
// button, a file, a network) is shown as it was written. The name is marked
// where the text is put together:
//
//     "Вы уверены что хотите удалить Функцию " + Capitals.asWritten(name) + " ?"
//
// and the place that draws the text in capitals (the notices, the labels of the
// logic descriptions) shows it through shown(): everything in capitals but the
// marked names, the marks dropped. A place that draws the text as written uses
// plain(). The marks are the Unicode isolates U+2068 and U+2069, which draw
// nothing should a text reach the screen with them still in. The logic texts
// of the back end (base/ShownText.h) mark their names the same way.

var nameStart = "\u2068"
var nameEnd = "\u2069"

// The name between the marks (marks it holds itself are dropped); "" stays "".
function asWritten(name) {
    var bare = plain(name)
    return bare === "" ? "" : nameStart + bare + nameEnd
}

// The text without its marks.
function plain(text) {
    return String(text === undefined || text === null ? "" : text).replace(/[\u2068\u2069]/g, "")
}

function caps(text, rich) {
    var t = String(text === undefined || text === null ? "" : text)
    var out = ""
    var depth = 0
    var run = ""        // program words waiting for their capitals
    function flush() {
        out += run.toUpperCase()
        run = ""
    }
    for (var i = 0; i < t.length; ++i) {
        var c = t[i]
        if (c === nameStart) {
            flush()
            ++depth
            continue
        }
        if (c === nameEnd) {
            if (depth > 0)
                --depth
            continue
        }
        if (depth > 0) {
            out += c
            continue
        }
        if (rich && (c === "<" || c === "&")) {
            // a tag or an entity goes as it is, up to its end
            var end = t.indexOf(c === "<" ? ">" : ";", i)
            if (end > i) {
                flush()
                out += t.substring(i, end + 1)
                i = end
                continue
            }
        }
        run += c
    }
    flush()
    return out
}

// The text in capitals but for its marked names, without the marks.
function shown(text) {
    return caps(text, false)
}

// The same for rich text: tags and entities keep their letters.
function shownRich(text) {
    return caps(text, true)
}
