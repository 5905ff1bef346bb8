import QtQuick
import QtTest
import VESKO 1.0

StandInWindow {
    id: win

    TestCase {
        id: tc
        name: "ButtonsSwitches"
        when: windowShown
        width: 1280
        height: 800
        visible: true

        Component { id: buttonComp; BasicButton {} }
        Component { id: switchComp; CheckBoxVesko {} }
        Component { id: radioComp; MyRadioButton {} }
        Item {
            id: radioGroup
            y: 300
            width: 600
            height: 60
        }
        SignalSpy { id: spy }

        function initTestCase() { AppStyle.appWindowWidth = 1280 }
        function init() { failOnWarning(/./) }

        // layout rules: H = 1.8 ch, m = 1.5 x (H - icon)/2, W = 2m + icon (+20) + cw
        function test_button_layout_data() {
            return [
                { tag: "caption only", text: "Сохранить", icon: "" },
                { tag: "caption and icon", text: "Экспорт", icon: "qrc:/VESKO/images/icons/close.svg" },
                { tag: "icon only", text: "", icon: "qrc:/VESKO/images/icons/close.svg" },
                { tag: "two lines", text: "Две\nстроки", icon: "" }
            ]
        }
        function test_button_layout(d) {
            var b = createTemporaryObject(buttonComp, tc, { text: d.text })
            b.icon.source = d.icon
            var ch = b.captionHeight
            verify(ch > 0)
            compare(b.height, 1.8 * ch)
            var iconH = d.icon === "" ? 0 : 1.2 * ch
            compare(b.buttonIcon.height, iconH)
            var m = 1.5 * (b.height - iconH) / 2
            var iconW = d.icon === "" ? 0 : b.buttonIcon.width
            if (d.icon !== "")
                compare(iconW, iconH)                       // a square icon keeps its aspect
            var expected = 2 * m + (d.icon !== "" ? iconW + (d.text !== "" ? 20 : 0) : 0)
                           + (d.text !== "" ? b.buttonLabel.contentWidth : 0)
            fuzzyCompare(b.width, expected, 0.01)
            compare(b.buttonLabel.x, d.icon !== "" ? m + iconW + m : 25)
            fuzzyCompare(b.buttonLabel.y, (b.height - ch) / 2 * 1.1, 0.01)
            fuzzyCompare(b.radius, 0.1 * b.height, 0.001)
        }

        function test_two_line_caption_doubles_height() {
            var one = createTemporaryObject(buttonComp, tc, { text: "Одна" })
            var two = createTemporaryObject(buttonComp, tc, { text: "Две\nстроки" })
            fuzzyCompare(two.height, 2 * one.height, 1)
        }

        function test_icon_only_as_tall_as_caption_button() {
            var cap = createTemporaryObject(buttonComp, tc, { text: "Текст" })
            var ico = createTemporaryObject(buttonComp, tc)
            ico.icon.source = "qrc:/VESKO/images/icons/close.svg"
            compare(ico.height, cap.height)
        }

        function test_font_size_truncates() {
            var b = createTemporaryObject(buttonComp, tc, { text: "А" })
            compare(b.fontSize, 24)                      // 20 x 1.2
            b.fontSize = 26.9
            compare(b.fontSize, 26)
        }

        function test_button_states() {
            var b = createTemporaryObject(buttonComp, tc, { text: "Удалить", color: "#E24147" })
            spy.clear(); spy.signalName = "clicked"; spy.target = b
            mousePress(b)
            compare(b.buttonLabel.color, Qt.color("#333"))          // caption changes at once
            mouseRelease(b)
            compare(b.buttonLabel.color, Qt.color("#fff"))
            compare(spy.count, 1)
            b.enabled = false
            compare(b.buttonLabel.color, Qt.color("gray"))
            tryCompare(b.background, "color", Qt.color("#444"), 2000)   // faded over 600 ms
            mouseClick(b)
            compare(spy.count, 1)
        }

        function test_switch_geometry_and_flip() {
            var s = createTemporaryObject(switchComp, tc, { text: "Запись в лог" })
            compare(s.height, 45)
            compare(s.width, 315)
            compare(s.textPixelSize, 18)
            spy.clear(); spy.signalName = "toggled"; spy.target = s
            mouseClick(s, s.width - 20, s.height / 2)     // on the caption
            verify(s.checked)
            compare(spy.count, 1)
            s.checked = false                             // from code: no toggled
            compare(spy.count, 1)
            s.enabled = false
            tryCompare(s, "opacity", 0.5, 2000)
            mouseClick(s)
            verify(!s.checked)
        }

        // worked example: H = 40, W = 280
        function test_switch_parts() {
            var s = createTemporaryObject(switchComp, tc, { text: "Звук" })
            s.height = 40
            wait(300)                              // the knob slides to its new place
            var track = s.background.children[0]
            var caption = s.background.children[1]
            var knob = s.indicator.children[0]
            compare(track.x, 2)
            compare(track.width, 80)
            fuzzyCompare(knob.width, 34.4, 1e-9)
            fuzzyCompare(knob.x, 5.16, 1e-9)
            compare(caption.x, 102)
            compare(caption.width, 180)
            compare(s.textPixelSize, 16)
            s.checked = true
            wait(300)
            fuzzyCompare(knob.x, 41.968, 1e-9)
            s.width = 100                          // no room for a caption
            compare(caption.visible, false)
        }

        function test_label_style() {
            var l = createTemporaryQmlObject("import VESKO 1.0; BasicLabel { text: \"подпись\" }", tc)
            compare(l.font.capitalization, Font.AllUppercase)
            compare(l.font.pixelSize, AppStyle.basicFontSize)
            compare(l.font.family, AppStyle.fontFamily)
            compare(l.color, Qt.color("black"))
            compare(l.verticalAlignment, Text.AlignVCenter)
            compare(l.topPadding, (Qt.platform.os === "windows" || Qt.platform.os === "android") ? -0.14 * l.contentHeight : 0)
            compare(l.text, "подпись")             // the text keeps its case
        }

        function test_radio_font_size_data() {
            return [
                { tag: "650 / 50 chars", w: 650, text: "x".repeat(50), px: 19 },
                { tag: "empty text shows nothing", w: 300, text: "", px: 1 }
            ]
        }
        function test_radio_font_size(d) {
            var r = createTemporaryObject(radioComp, tc, { text: d.text })
            r.width = d.w
            compare(r.font.pixelSize, d.px)
        }

        function test_radio_exclusive_in_parent() {
            var a = createTemporaryObject(radioComp, radioGroup, { text: "Десятичный", width: 250, height: 50, checked: true })
            var b = createTemporaryObject(radioComp, radioGroup, { text: "Шестнадцатеричный", x: 300, width: 250, height: 50 })
            mouseClick(b)
            verify(b.checked)
            verify(!a.checked)
            b.enabled = false
            compare(b.contentItem.opacity, 0.3)
        }
    }
}
