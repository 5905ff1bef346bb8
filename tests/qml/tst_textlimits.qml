import QtQuick
import QtTest
import "../../qml/utils/TextLimits.js" as TextLimits

// Names cut or refused by their UTF-8 length, never inside a character.
TestCase {
    name: "TextLimits"

    function init() { failOnWarning(/./) }

    function test_cut_data() {
        return [
            { tag: "empty", text: "", max: 31, bytes: 0, cut: "" },
            { tag: "empty field", text: "abc", max: 0, bytes: 3, cut: "" },
            { tag: "ascii fits", text: "Track 1", max: 11, bytes: 7, cut: "Track 1" },
            { tag: "ascii exactly", text: "abcdefghijk", max: 11, bytes: 11, cut: "abcdefghijk" },
            { tag: "ascii over", text: "abcdefghijkl", max: 11, bytes: 12, cut: "abcdefghijk" },
            { tag: "cyrillic 17 letters in 31 bytes", text: "Датчиктемпературы", max: 31, bytes: 34, cut: "Датчиктемперату" },
            { tag: "cyrillic letter across the limit", text: "aЖ", max: 2, bytes: 3, cut: "a" },
            { tag: "3-byte sign across the limit", text: "ab€", max: 4, bytes: 5, cut: "ab" },
            { tag: "3-byte sign just fits", text: "ab€", max: 5, bytes: 5, cut: "ab€" },
            { tag: "emoji never split", text: "x😀y", max: 4, bytes: 6, cut: "x" },
            { tag: "emoji fits", text: "x😀y", max: 5, bytes: 6, cut: "x😀" },
            { tag: "mixed", text: "Лампа-1", max: 9, bytes: 12, cut: "Ламп" }
        ]
    }
    function test_cut(d) {
        compare(TextLimits.utf8Length(d.text), d.bytes)
        compare(TextLimits.cut(d.text, d.max), d.cut)
        compare(TextLimits.fits(d.text, d.max), d.bytes <= d.max)
        verify(TextLimits.utf8Length(TextLimits.cut(d.text, d.max)) <= d.max)
    }

    function test_fieldCapacity() {
        compare(TextLimits.fieldCapacity(12), 11)
        compare(TextLimits.fieldCapacity(24), 23)
        compare(TextLimits.fieldCapacity(32), 31)
        compare(TextLimits.fieldCapacity(40), 39)
    }

    // an edit handler keeps the typed text when it fits and refuses the keystroke otherwise
    function test_refuse_data() {
        return [
            { tag: "fits", prev: "abc", typed: "abcd", max: 4, out: "abcd" },
            { tag: "one letter too many", prev: "ЖЖ", typed: "ЖЖЖ", max: 5, out: "ЖЖ" },
            { tag: "paste too long", prev: "", typed: "ЖЖЖЖ", max: 5, out: "" },
            { tag: "previous from elsewhere too long", prev: "ЖЖЖЖ", typed: "ЖЖЖЖЖ", max: 5, out: "ЖЖ" },
            { tag: "deleting always allowed", prev: "ЖЖ", typed: "Ж", max: 5, out: "Ж" }
        ]
    }
    function test_refuse(d) {
        compare(TextLimits.refuse(d.prev, d.typed, d.max), d.out)
    }
}
