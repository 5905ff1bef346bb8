.pragma library
.import VeskoText 1.0 as Rule

// How a text the program puts together shows a name it quotes. Most texts are
// drawn in capitals; a user's name (an output, a function, a sensor, a keypad
// button, a file, a network) is shown as it was written. The name is marked
// where the text is put together:
//
//     "Вы уверены что хотите удалить Функцию " + Capitals.asWritten(name) + " ?"
//
// and the place that draws the text in capitals shows it through shown():
// everything in capitals but the marked names, the marks dropped (a BasicLabel
// does so by itself for a text given as its markedText). A place that draws the
// text as written uses plain(). The marks are the Unicode isolates U+2068 and
// U+2069, which draw nothing should a text reach the screen with them still in.
//
// The rule itself is the back end's (base/ShownText.h, the singleton ShownText of
// the module "VeskoText"): these functions only hand it the text, so that the
// pages, the notices and the back end's own texts show one set of capitals.

function text_(t) {
    return t === undefined || t === null ? "" : String(t)
}

// The name between the marks (marks it holds itself are dropped); "" stays "".
function asWritten(name) {
    return Rule.ShownText.asWritten(text_(name))
}

// The text without its marks.
function plain(text) {
    return Rule.ShownText.plain(text_(text))
}

// The text in capitals but for its marked names, without the marks.
function shown(text) {
    return Rule.ShownText.inCapitals(text_(text))
}

// The same for rich text: tags and entities keep their letters.
function shownRich(text) {
    return Rule.ShownText.inCapitalsRich(text_(text))
}
