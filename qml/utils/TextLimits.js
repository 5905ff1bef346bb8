.pragma library

// Names the device keeps in fixed UTF-8 fields: a field of N bytes holds at
// most N - 1 bytes of text and a closing zero. The page checks the length in
// bytes, not in characters: a Cyrillic letter takes two bytes, some signs
// three, an emoji four (two UTF-16 units here, never split).

// Bytes of one character starting at index i of text, and how many UTF-16
// units it takes.
function charAt(text, i) {
    var c = text.charCodeAt(i)
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.length) {
        var d = text.charCodeAt(i + 1)
        if (d >= 0xDC00 && d <= 0xDFFF)
            return { bytes: 4, units: 2 }
    }
    if (c < 0x80)
        return { bytes: 1, units: 1 }
    if (c < 0x800)
        return { bytes: 2, units: 1 }
    // a lone surrogate is written as U+FFFD: three bytes
    return { bytes: 3, units: 1 }
}

// Length of text in UTF-8 bytes.
function utf8Length(text) {
    var s = text === undefined || text === null ? "" : String(text)
    var n = 0
    for (var i = 0; i < s.length;) {
        var ch = charAt(s, i)
        n += ch.bytes
        i += ch.units
    }
    return n
}

// Whether text fits in maxBytes bytes of UTF-8.
function fits(text, maxBytes) {
    return utf8Length(text) <= maxBytes
}

// The longest start of text that fits in maxBytes bytes of UTF-8, cut before
// the first character that does not fit.
function cut(text, maxBytes) {
    var s = text === undefined || text === null ? "" : String(text)
    var n = 0
    for (var i = 0; i < s.length;) {
        var ch = charAt(s, i)
        if (n + ch.bytes > maxBytes)
            return s.substring(0, i)
        n += ch.bytes
        i += ch.units
    }
    return s
}

// Bytes of text a zero-terminated field of fieldBytes bytes keeps.
function fieldCapacity(fieldBytes) {
    return Math.max(0, fieldBytes - 1)
}

// For a field's edit handler: the typed text when it fits in maxBytes,
// otherwise the text before the edit (the keystroke is refused). When even
// the previous text does not fit (it came from elsewhere), it is cut.
function refuse(previousText, typedText, maxBytes) {
    if (fits(typedText, maxBytes))
        return typedText
    return fits(previousText, maxBytes) ? previousText : cut(previousText, maxBytes)
}
