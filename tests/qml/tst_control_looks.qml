import QtQuick
import QtTest
import VESKO 1.0

// What a user sees of the shared controls: captions stay inside their
// buttons, hover and keyboard focus show, long names elide, the toast holds
// two lines, the progress bar reads as its value.
StandInWindow {
    id: win

    TestCase {
        id: tc
        name: "ControlLooks"
        when: windowShown
        width: 1280
        height: 800
        visible: true

        Component { id: buttonComp; BasicButton {} }
        Component { id: menuButtonComp; Item { width: 75; height: 75; property alias button: b; MainMenuButton { id: b } } }
        Component { id: comboComp; MyComboBox { width: 200 } }
        Component { id: frameComp; BasicDialog {} }
        ListModel {
            id: names
            ListElement { text: "Датчик давления масла в двигателе" }
            ListElement { text: "Обороты" }
        }

        function init() { failOnWarning(/./) }

        // a caption never runs outside its button: it shrinks, then elides
        function test_caption_stays_inside_data() {
            return [
                { tag: "fits as it is", text: "Ок", width: 0, shrunk: false },
                { tag: "narrow button shrinks", text: "Узкая кнопка", width: 150, shrunk: true },
                { tag: "very narrow button elides", text: "Сохранить настройки устройства", width: 90, shrunk: true }
            ]
        }
        function test_caption_stays_inside(d) {
            var b = createTemporaryObject(buttonComp, tc, { text: d.text })
            if (d.width > 0)
                b.width = d.width
            var label = b.buttonLabel
            var painted = label.truncated ? label.width : label.contentWidth
            var left = label.horizontalAlignment === Text.AlignHCenter ? label.x + (label.width - painted) / 2 : label.x
            verify(left >= 0 && left + painted <= b.width + 0.5,
                   "caption from " + left + " to " + (left + painted) + " in " + b.width)
            compare(label.font.pixelSize < b.fontSize || label.truncated, d.shrunk)
        }

        function test_button_hover_and_focus() {
            var b = createTemporaryObject(buttonComp, tc, { text: "Сохранить", color: "#2385b2" })
            var face = b.background
            var ring = findChild(b, "focusRing")
            compare(ring.visible, false)
            mouseMove(b, b.width / 2, b.height / 2)
            tryVerify(function() { return b.hovered })
            tryVerify(function() { return face.color !== Qt.color("#2385b2") }, 1000, "hover lightens the face")
            b.forceActiveFocus(Qt.TabFocusReason)
            verify(ring.visible)
            mouseMove(tc, 1, 1)
        }

        function test_menu_button_hover_and_focus() {
            var holder = createTemporaryObject(menuButtonComp, tc, { x: 300, y: 300 })
            var b = holder.button
            var highlight = findChild(b, "pressHighlight")
            compare(highlight.color, Qt.color("transparent"))
            mouseMove(b, b.width / 2, b.height / 2)
            tryVerify(function() { return highlight.color !== Qt.color("transparent") })
            b.forceActiveFocus(Qt.TabFocusReason)
            verify(findChild(b, "focusRing").visible)
            mouseMove(tc, 1, 1)
        }

        function test_combo_elides_a_long_name() {
            var c = createTemporaryObject(comboComp, tc, { model: names })
            c.enabled = true
            var shown = c.contentItem.children[0]
            compare(c.currentIndex, 0)
            verify(shown.truncated, "a long name ends in an ellipsis")
            verify(shown.contentWidth <= shown.width + 0.5)
            c.currentIndex = 1
            verify(!shown.truncated)
            compare(c.listFontFamily, AppStyle.fontFamily)
        }

        function test_toast_holds_two_lines_data() {
            return [
                { tag: "one line", text: "есть связь" },
                { tag: "two lines", text: "Подключен и синхронизирован" },
                { tag: "longer than two lines", text: "все настройки загружены из vesko и сохранены в памяти программы" }
            ]
        }
        function test_toast_holds_two_lines(d) {
            var toast = win.popUpMessage
            var label = findChild(toast, "popUpLabel")
            toast.popUp(d.text)
            compare(label.text, d.text)
            verify(label.lineCount <= 2)
            verify(label.contentHeight <= 0.8 * toast.height + 0.5, label.contentHeight + " in " + toast.height)
            var top = label.mapToItem(toast, 0, (label.height - label.contentHeight) / 2).y
            verify(top >= 0.09 * toast.height, "a margin above the text")
            verify(top + label.contentHeight <= 0.91 * toast.height, "a margin below the text")
            verify(label.x + label.contentWidth <= toast.width, "inside the plate")
        }

        function test_progress_bar_reads_as_its_value() {
            var f = createTemporaryObject(frameComp, tc)
            f.progressMove(45)
            var bar = findChild(f, "loadingProgress")
            verify(bar.visible)
            verify(!findChild(f, "loadingIndicatorElement").visible, "the spinner gives way to the bar")
            var fill = bar.contentItem.children[0]
            fuzzyCompare(fill.width / bar.contentItem.width, 0.45, 0.01)
            compare(fill.color, Qt.color("#2385b2"))
            compare(bar.background.color, Qt.color("#333333"))
            compare(findChild(f, "loadingPercent").text, "45 %")
            f.progressMove(100)
        }
    }
}
