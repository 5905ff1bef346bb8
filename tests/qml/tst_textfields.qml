import QtQuick
import QtTest
import VESKO 1.0

StandInWindow {
    id: win

    TestCase {
        id: tc
        name: "TextFields"
        when: windowShown
        width: 800
        height: 400
        visible: true

        Component { id: textComp; MyTextField {} }
        Component { id: intComp; IntTextField {} }
        Component { id: floatComp; FloatTextField {} }
        Component { id: hexComp; HexTextField {} }
        Item { id: elsewhere; focus: false }

        SignalSpy { id: spy }

        function initTestCase() { AppStyle.appWindowWidth = 1280 }
        function init() { failOnWarning(/./) }

        function make(comp, props) {
            var f = createTemporaryObject(comp, tc, props || {})
            verify(f)
            return f
        }
        function typeText(s) {
            for (var i = 0; i < s.length; ++i)
                keyClick(s[i])
        }

        function test_text_field_font_follows_height_data() {
            return [ { tag: "50", h: 50, px: 25 }, { tag: "45", h: 45, px: 22 } ]
        }
        function test_text_field_font_follows_height(d) {
            var f = make(textComp)
            f.height = d.h
            compare(f.font.pixelSize, d.px)
            compare(f.width, 200)
        }

        // a name longer than the field is shown from its start while the field
        // is not edited: after editing, and when a new text is given
        function test_text_field_long_name_shows_its_start() {
            var name = "Вентилятор радиатора и кондиционера"
            var f = make(textComp, { height: 50, width: 150, text: name })
            compare(f.cursorPosition, 0)
            verify(f.positionToRectangle(0).x >= -0.5, "the start in view")
            f.forceActiveFocus()
            f.cursorPosition = name.length
            verify(f.positionToRectangle(0).x < 0, "while edited the end may be in view")
            elsewhere.forceActiveFocus()
            compare(f.cursorPosition, 0)
            verify(f.positionToRectangle(0).x >= -0.5, "the start in view after editing")
            f.text = "Кнопка"
            f.text = name
            compare(f.cursorPosition, 0)
            verify(f.positionToRectangle(0).x >= -0.5, "the start in view after a new text")
            compare(f.font.pixelSize, 25)
        }

        function test_text_field_enter_drops_focus() {
            var f = make(textComp)
            f.forceActiveFocus()
            typeText("abc")
            keyClick(Qt.Key_Return)
            verify(!f.activeFocus)
            compare(f.text, "abc")
        }

        // a value given from outside, per state of the field
        function test_int_value_from_outside_data() {
            return [
                { tag: "disabled: text only", enabled: false, value: 200, text: "200", signals: 0, red: false },
                { tag: "enabled in range", enabled: true, value: 200, text: "200", signals: 1, red: false },
                { tag: "enabled out of range", enabled: true, value: 300, text: "300", signals: 0, red: true },
                { tag: "disabled out of range", enabled: false, value: 300, text: "300", signals: 0, red: true }
            ]
        }
        function test_int_value_from_outside(d) {
            var f = make(intComp, { enabled: d.enabled, intTo: 250 })
            spy.clear(); spy.signalName = "validIntEntered"; spy.target = f
            f.intValue = d.value
            compare(f.text, d.text)
            compare(f.intValue, d.value)
            compare(spy.count, d.signals)
            compare(Qt.colorEqual(f.color, "red"), d.red)
        }

        function test_int_typing_and_enter() {
            var f = make(intComp, { enabled: true, intFrom: -10, intTo: 10 })
            f.forceActiveFocus()
            f.selectAll()
            keyClick(Qt.Key_Minus)
            compare(f.text, "-")
            compare(f.intValue, 0)
            compare(Qt.colorEqual(f.borderColor, "red"), true)
            keyClick(Qt.Key_Return)          // not acceptable: nothing happens
            verify(f.activeFocus)
            keyClick(Qt.Key_5)
            compare(f.intValue, -5)
            compare(Qt.colorEqual(f.borderColor, "lightGreen"), true)
            f.intValue = 7                   // while edited: the text stays
            compare(f.text, "-5")
            keyClick(Qt.Key_Return)
            verify(!f.activeFocus)
            compare(f.borderColor, AppStyle.borderColor)
        }

        function test_int_refuses_letters_and_marks_empty() {
            var f = make(intComp, { enabled: true })
            f.forceActiveFocus()
            f.selectAll()
            keyClick(Qt.Key_A)
            compare(f.text, "0")             // replaced selection refused: text unchanged
            keyClick(Qt.Key_Backspace)
            compare(f.text, "")
            compare(f.backColor, "#ff7f7f")
            compare(f.intValue, 0)
        }

        function test_int_bad_mark() {
            var f = make(intComp, { enabled: true })
            f.intValue = 5
            compare(f.borderColor, AppStyle.borderColor)
            f.isBad = true
            compare(Qt.colorEqual(f.borderColor, "red"), true)
        }

        function test_float_display_text_data() {
            return [
                { tag: "0 dec 0", v: 0, dec: 0, text: "0" },
                { tag: "0 dec 1", v: 0, dec: 1, text: "0.0" },
                { tag: "0 dec 2", v: 0, dec: 2, text: "0.00" },
                { tag: "0 dec 3", v: 0, dec: 3, text: "0.00" },
                { tag: "0 dec 7", v: 0, dec: 7, text: "0.00" },
                { tag: "1.5 dec 3", v: 1.5, dec: 3, text: "1.500" },
                { tag: "12.345 dec 1", v: 12.35, dec: 1, text: "12.3" }
            ]
        }
        function test_float_display_text(d) {
            var f = make(floatComp, { floatDec: d.dec })
            f.floatValue = 0.5    // leave the initial zero-text binding
            f.floatValue = d.v
            compare(f.text, d.text)
        }

        function test_float_decimals_change_rewrites() {
            var f = make(floatComp)
            f.floatValue = 1.5
            compare(f.text, "1.500")
            f.floatDec = 1
            compare(f.text, "1.5")
        }

        function test_float_rounding_when_enabled_data() {
            return [
                { tag: "enabled", enabled: true, value: 1.23, signals: 1 },
                { tag: "disabled", enabled: false, value: 1.23456, signals: 0 }
            ]
        }
        function test_float_rounding_when_enabled(d) {
            var f = make(floatComp, { floatDec: 2, enabled: d.enabled })
            spy.clear(); spy.signalName = "validFloatEntered"; spy.target = f
            f.floatValue = 1.23456
            compare(f.text, "1.23")
            compare(f.floatValue, d.value)
            compare(spy.count, d.signals)
        }

        function test_float_comma_becomes_point() {
            var f = make(floatComp, { enabled: true, floatFrom: 0, floatTo: 10 })
            f.forceActiveFocus()
            f.selectAll()
            var texts = [], values = []
            var keys = [Qt.Key_1, Qt.Key_Comma, Qt.Key_5]
            for (var i = 0; i < keys.length; ++i) {
                keyClick(keys[i])
                texts.push(f.text)
                values.push(f.floatValue)
            }
            compare(texts, ["1", "1.", "1.5"])
            compare(values, [1, 1, 1.5])
        }

        // A comma is no group separator: a field never shows one number and stores another.
        function test_group_separator_refused_data() {
            return [
                { tag: "int typed", comp: intComp, props: { intTo: 5000, intValue: 7 },
                  typed: "1,000", text: "1000", value: 1000 },
                { tag: "int assigned", comp: intComp, props: { intTo: 5000, intValue: 7 },
                  assigned: "1,000", text: "1,000", value: 7 },
                { tag: "float assigned", comp: floatComp, props: { floatFrom: 0, floatTo: 10000, floatValue: 7 },
                  assigned: "1,234.5", text: "1.234.5", value: 7 }
            ]
        }
        function test_group_separator_refused(d) {
            var f = make(d.comp, d.props)
            f.enabled = true
            f.forceActiveFocus()
            f.selectAll()
            if (d.typed)
                typeText(d.typed)
            else
                f.text = d.assigned
            compare(f.text, d.text)
            compare(d.comp === intComp ? f.intValue : f.floatValue, d.value)
            compare(f.acceptableInput, !d.assigned)
        }

        function test_float_exponent_accepted() {
            var f = make(floatComp, { enabled: true, floatFrom: 0, floatTo: 10000 })
            f.forceActiveFocus()
            f.selectAll()
            typeText("1e3")
            compare(f.floatValue, 1000)
            verify(f.acceptableInput)
        }

        function test_hex_value_to_text_data() {
            return [
                { tag: "255", v: 255, to: 0x7FF, text: "0xFF", valid: true },
                { tag: "above top", v: 0x800, to: 0x7FF, text: "0x800", valid: false },
                { tag: "1F0", v: 0x1F0, to: 0x7FF, text: "0x1F0", valid: true }
            ]
        }
        function test_hex_value_to_text(d) {
            var f = make(hexComp, { intTo: d.to })
            f.intValue = d.v
            compare(f.text, d.text)
            compare(f.isValid, d.valid)
        }

        function test_hex_starts_at_0x0_not_valid() {
            var f = make(hexComp)
            f.enabled = true
            compare(f.text, "0x0")
            compare(f.isValid, false)
            f.forceActiveFocus()
            compare(Qt.colorEqual(f.borderColor, "red"), true)
        }

        function test_hex_typing() {
            var f = make(hexComp, { enabled: true, intTo: 0xFF })
            f.intValue = 1
            f.forceActiveFocus()
            f.cursorPosition = f.text.length
            keyClick(Qt.Key_A)
            compare(f.text, "0x1a")
            compare(f.intValue, 26)
            verify(f.isValid)
            keyClick(Qt.Key_0)               // 0x1a0 > 0xFF: kept out, marked invalid
            compare(f.intValue, 26)
            compare(f.isValid, false)
            compare(Qt.colorEqual(f.borderColor, "red"), true)
            f.selectAll()
            keyClick(Qt.Key_5)               // would break the prefix: refused
            compare(f.text, "0x1a0")
            f.selectAll()
            keyClick(Qt.Key_Backspace)       // cleared: the prefix comes back
            compare(f.text, "0x")
            compare(f.intValue, 26)
        }

        function test_hex_below_from_is_taken() {
            var f = make(hexComp, { enabled: true, intFrom: 1, intTo: 0xFF })
            f.intValue = 5
            f.forceActiveFocus()
            f.selectAll()
            keyClick(Qt.Key_Backspace)
            keyClick(Qt.Key_0)
            compare(f.text, "0x0")
            compare(f.intValue, 0)
            compare(Qt.colorEqual(f.borderColor, "red"), true)
        }
    }
}
