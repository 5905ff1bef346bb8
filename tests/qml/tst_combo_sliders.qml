import QtQuick
import QtTest
import VESKO 1.0
import VeskoTest 1.0
import "Shown.js" as Shown

StandInWindow {
    id: win

    TestCase {
        id: tc
        name: "ComboSliders"
        when: windowShown
        width: 1280
        height: 800
        visible: true

        ListModel {
            id: rows
            ListElement { text: "Первый"; disabled: false }
            ListElement { text: "Второй"; disabled: true }
            ListElement { text: "Третий"; disabled: false }
        }
        ListModel { id: emptyRows }
        ListModel {
            id: otherRole
            ListElement { name: "По имени"; disabled: 1 }
        }

        Component { id: comboComp; MyComboBox {} }
        // a page holding the simpler combo box: filled, set to the stored row, then enabled
        Component {
            id: combo2PageComp
            BasicDialog {
                id: combo2Page
                fullScreen: true
                property alias combo: gearboxCombo
                property var chosen: []
                ListModel {
                    id: gearboxes
                    ListElement { text: "Ручная" }
                    ListElement { text: "Секвентальная"; disabled: true }
                    ListElement { text: "Автомат" }
                }
                MyComboBox2 {
                    id: gearboxCombo
                    x: 200
                    y: 150
                    model: gearboxes
                    onActivated: combo2Page.chosen = combo2Page.chosen.concat([currentText])
                    Component.onCompleted: {
                        currentIndex = 2
                        enabled = true
                    }
                }
            }
        }
        Component { id: sliderComp; MySlider {} }
        Component { id: realSliderComp; MySliderWithButtons { width: 400; height: 120 } }
        Component { id: pwmComp; SliderLightPWM {} }

        function initTestCase() { AppStyle.appWindowWidth = 1280 }
        function init() { failOnWarning(/./) }

        function combo(props) {
            var c = createTemporaryObject(comboComp, tc, props)
            verify(c)
            return c
        }

        function test_model_helpers_data() {
            return [
                { tag: "row text", model: "rows", role: "text", idx: 0, text: "Первый", disabled: false },
                { tag: "disabled row", model: "rows", role: "text", idx: 1, text: "Второй", disabled: true },
                { tag: "past the end", model: "rows", role: "text", idx: 3, text: "", disabled: false },
                { tag: "negative", model: "rows", role: "text", idx: -1, text: "", disabled: false },
                { tag: "empty model", model: "empty", role: "text", idx: 0, text: "", disabled: false },
                { tag: "other role, 1 is not true", model: "other", role: "name", idx: 0, text: "По имени", disabled: false }
            ]
        }
        function test_model_helpers(d) {
            var m = d.model === "rows" ? rows : (d.model === "empty" ? emptyRows : otherRole)
            var c = combo({ model: m, textRole: d.role })
            compare(c.getModelText(d.idx), d.text)
            compare(c.isIndexDisabled(d.idx), d.disabled)
        }

        function test_starts_disabled() {
            var c = combo({ model: rows })
            verify(!c.enabled)
            compare(c.opacity, 0.5)
            compare(c.width, 300)
            compare(c.height, 45)
        }

        ListModel {
            id: modes
            ListElement { text: "none"; disabled: false }
            ListElement { text: "pull-up"; disabled: false }
            ListElement { text: "analog"; disabled: true }
            ListElement { text: "pull-down"; disabled: false }
            ListElement { text: "pending"; disabled: true }
        }

        // The keys on a closed, focused list reach only rows that can be chosen:
        // a disabled row is passed over, a step that finds none changes nothing,
        // and every index change is a real choice, announced once.
        function test_keys_on_closed_list_data() {
            return [
                { tag: "down passes a disabled row", from: 1, keys: [Qt.Key_Down], to: 3, changes: 1 },
                { tag: "up passes it back", from: 3, keys: [Qt.Key_Up], to: 1, changes: 1 },
                { tag: "down into plain rows", from: 0, keys: [Qt.Key_Down], to: 1, changes: 1 },
                { tag: "down at the last choosable row is refused", from: 3, keys: [Qt.Key_Down], to: 3, changes: 0 },
                { tag: "up at the first row is refused", from: 0, keys: [Qt.Key_Up], to: 0, changes: 0 },
                { tag: "no row chosen yet: down takes the first", from: -1, keys: [Qt.Key_Down], to: 0, changes: 1 },
                { tag: "end takes the last choosable row", from: 0, keys: [Qt.Key_End], to: 3, changes: 1 },
                { tag: "home takes the first", from: 3, keys: [Qt.Key_Home], to: 0, changes: 1 },
                { tag: "a letter", from: 0, keys: ["p"], to: 1, changes: 1 },
                { tag: "the same letter again passes a disabled row", from: 3, keys: ["p"], to: 1, changes: 1 },
                { tag: "a letter of only disabled rows is refused", from: 1, keys: ["a"], to: 1, changes: 0 },
                { tag: "several steps", from: 0, keys: [Qt.Key_Down, Qt.Key_Down, Qt.Key_Down, Qt.Key_Up], to: 1, changes: 3 }
            ]
        }
        function test_keys_on_closed_list(d) {
            var c = combo({ model: modes, currentIndex: d.from })
            c.enabled = true
            c.focusHighlight = true
            var indexes = []
            var chosen = []
            c.currentIndexChanged.connect(function() { indexes.push(c.currentIndex) })
            c.activated.connect(function(i) { chosen.push(i) })
            c.forceActiveFocus()
            for (var k = 0; k < d.keys.length; ++k)
                keyClick(d.keys[k])
            compare(c.currentIndex, d.to)
            compare(indexes.length, d.changes, "index changes: " + indexes)
            compare(chosen, indexes)                // each change a choice of that row
            for (var i = 0; i < indexes.length; ++i)
                verify(!c.isIndexDisabled(indexes[i]), "a disabled row was written: " + indexes)
            compare(c.focusHighlight, d.changes === 0)
            verify(!c.popup.visible)
        }

        // on the open list the highlight passes the disabled rows; Enter chooses
        function test_keys_on_open_list() {
            var c = combo({ model: modes, currentIndex: 1, y: 100 })
            c.enabled = true
            var chosen = []
            c.activated.connect(function(i) { chosen.push(i) })
            c.forceActiveFocus()
            keyClick(Qt.Key_Return)
            tryVerify(function() { return c.popup.opened })
            keyClick(Qt.Key_Down)
            compare(c.litIndex, 3)
            keyClick(Qt.Key_Down)                   // only a disabled row below
            compare(c.litIndex, 3)
            compare(c.currentIndex, 1)              // nothing chosen while it is open
            keyClick(Qt.Key_Return)
            tryVerify(function() { return !c.popup.visible })
            compare(c.currentIndex, 3)
            compare(chosen, [3])
        }

        // the wheel over a closed list leaves its choice alone
        function test_wheel_leaves_closed_list() {
            var c = combo({ model: modes, currentIndex: 1 })
            c.enabled = true
            c.forceActiveFocus()
            mouseWheel(c, 20, 20, 0, -120)
            mouseWheel(c, 20, 20, 0, 120)
            compare(c.currentIndex, 1)
        }

        function test_choice_clears_highlight() {
            var c = combo({ model: rows })
            c.enabled = true
            c.focusHighlight = true
            c.activated(2)
            verify(!c.focusHighlight)
        }

        function test_popup_open_and_close() {
            var c = combo({ model: rows, y: 100 })
            c.enabled = true
            mouseClick(c)
            tryVerify(function() { return c.popup.opened })
            verify(c.backdropInstance !== null)
            compare(c.popupCalculatedWidth, 330)
            // fits below: 3 rows of 40 below the control
            tryCompare(c.popup, "y", 45 + 5)
            compare(c.popup.height, 3 * 40 + 3)
            keyClick(Qt.Key_Escape)
            tryVerify(function() { return !c.popup.visible })
            compare(c.backdropInstance, null)
        }

        function test_popup_opens_above_when_more_room() {
            var c = combo({ model: rows, y: 700 })
            c.enabled = true
            mouseClick(c)
            tryVerify(function() { return c.popup.height === 3 * 40 + 3 })
            compare(c.popup.y, -(3 * 40 + 5))
            compare(c.popup.contentItem.mapToItem(null, 0, 0).y, 700 - 125 + 1)
            c.popup.close()
        }

        function test_disabled_row_not_clickable() {
            var c = combo({ model: rows, y: 100 })
            c.enabled = true
            mouseClick(c)
            tryCompare(c.popup, "y", 45 + 5)
            mouseClick(c.popup.contentItem, 20, 40 + 20)   // the second, disabled row
            compare(c.currentIndex, 0)
            verify(c.popup.visible)
            c.popup.close()
        }

        function test_empty_model_stops_placing() {
            var c = combo({ model: emptyRows, y: 100 })
            c.enabled = true
            mouseClick(c)
            tryVerify(function() { return c.popup.opened })
            compare(c.popupCalculatedWidth, 330)         // max(1.1 w, w + 30)
            wait(100)
            compare(c.placementTries, 0)                 // no rescheduling loop
            c.popup.close()
        }

        function test_arrow_colour_rule_data() {
            return [
                { tag: "#333 white arrow", color: "#333", white: true },
                { tag: "#333333 dark arrow", color: "#333333", white: false },
                { tag: "default dark arrow", color: "#2385b2", white: false }
            ]
        }
        function test_arrow_colour_rule(d) {
            var c = combo({ model: rows, comboColor: d.color })
            var arrow = c.background.children[0]
            compare(String(arrow.source).indexOf("arrow_down.svg") >= 0, d.white)
        }

        // ---- MyComboBox2 ----
        // The closed face as the first combo draws it, with its own corner and
        // text size; the base style's list, every row choosable; no backdrop.
        function test_combo2_on_a_page() {
            var page = createTemporaryObject(combo2PageComp, win)
            var c = page.combo
            tryCompare(c, "opacity", 1)
            compare(c.currentText, "Автомат")
            compare(c.width, 300)
            compare(c.height, 45)
            var face = c.background
            compare(face.radius, 0.05 * 45)
            compare(face.color, Qt.color("#2385b2"))
            var shown = c.contentItem.children[0]
            compare(Shown.faceText(c), "АВТОМАТ")
            compare(shown.font.pixelSize, 20)               // 45 / 2.2, whole pixels
            c.focusHighlight = true
            compare(face.border.width, 6)
            var windowChildren = win.children.length

            mousePress(c)
            compare(face.color, Qt.color("#FF512F"), "lit while pressed")
            mouseRelease(c)
            tryVerify(function() { return c.popup.opened })
            compare(face.color, Qt.color("#2385b2"), "not lit while only open")
            compare(win.children.length, windowChildren, "no backdrop over the window")
            var list = c.popup.contentItem
            tryCompare(list, "count", 3)
            var texts = []
            for (var i = 0; i < 3; ++i) {
                verify(list.itemAtIndex(i).enabled, "row " + i + " can be chosen")
                texts.push(list.itemAtIndex(i).text)
            }
            compare(texts, ["Ручная", "Секвентальная", "Автомат"])
            compare(c.currentIndexCache, 2)

            mouseClick(list.itemAtIndex(1))
            tryVerify(function() { return !c.popup.visible })
            compare(c.currentIndex, 1)
            compare(Shown.faceText(c), "СЕКВЕНТАЛЬНАЯ")
            compare(page.chosen, ["Секвентальная"])
            verify(!c.focusHighlight, "a choice clears the attention border")
            compare(face.border.width, 2)
        }

        // The simpler combo box takes the keys of every list: Enter and Space
        // open it and take its lit row, the arrows, Home, End and a letter move
        // the light on the open list, Escape closes only the list.
        function test_combo2_keys_data() {
            return [
                { tag: "Enter, down", opener: Qt.Key_Return, from: 0, keys: [Qt.Key_Down], lit: 1 },
                { tag: "Space, up", opener: Qt.Key_Space, from: 2, keys: [Qt.Key_Up], lit: 1 },
                { tag: "Enter, home", opener: Qt.Key_Return, from: 2, keys: [Qt.Key_Home], lit: 0 },
                { tag: "Space, end", opener: Qt.Key_Space, from: 0, keys: [Qt.Key_Home, Qt.Key_End], lit: 2 },
                { tag: "Enter, a letter of no row", opener: Qt.Key_Return, from: 0, keys: ["z"], lit: 0 },
                { tag: "Enter, escape", opener: Qt.Key_Return, from: 2, keys: [Qt.Key_Up, Qt.Key_Escape], lit: -1 }
            ]
        }
        function test_combo2_keys(d) {
            var page = createTemporaryObject(combo2PageComp, win)
            var c = page.combo
            tryCompare(c, "opacity", 1)
            c.currentIndex = d.from
            var from = d.from
            c.forceActiveFocus(Qt.TabFocusReason)
            var press = function(key) {
                StepWatchdog.start("key " + key, 5000)
                keyClick(key)
                verify(StepWatchdog.finish(), "key " + key + " did not return")
            }
            press(d.opener)
            tryVerify(function() { return c.popup.opened }, 3000, "the list opens")
            compare(c.keys.litIndex, from)
            for (var k = 0; k < d.keys.length; ++k)
                press(d.keys[k])
            if (d.lit < 0) {
                tryVerify(function() { return !c.popup.visible }, 3000, "Escape closes the list")
                compare(c.currentIndex, from)
                compare(page.chosen, [])
                wait(300)
                verify(page.visible && page.opacity === 1, "the page stays")
                return
            }
            compare(c.keys.litIndex, d.lit)
            compare(c.currentIndex, from)
            press(Qt.Key_Return)
            tryVerify(function() { return !c.popup.visible }, 3000, "Enter closes the list")
            compare(c.currentIndex, d.lit)
            compare(page.chosen, [c.textAt(d.lit)])
        }

        // ---- MySlider ----
        function test_slider_buttons_data() {
            return [
                { tag: "minus at minimum", min: 10, max: 1500, step: 10, value: 10, plus: false, e: 10 },
                { tag: "plus at maximum", min: 10, max: 1500, step: 10, value: 1500, plus: true, e: 1500 },
                { tag: "minus ends at minimum", min: 10, max: 1500, step: 10, value: 15, plus: false, e: 10 },
                { tag: "plus ends at maximum", min: 10, max: 1500, step: 10, value: 1495, plus: true, e: 1500 },
                { tag: "off the grid stays off", min: 100, max: 12000, step: 100, value: 1050, plus: false, e: 950 }
            ]
        }
        function test_slider_buttons(d) {
            var s = createTemporaryObject(sliderComp, tc, { width: 400, minimumValue: d.min, maximumValue: d.max, stepSize: d.step })
            s.value = d.value
            compare(s.value, d.value)
            mouseClick(findChild(s, d.plus ? "plBtn" : "minBtn"))
            compare(s.value, d.e)
        }

        function test_slider_minimum_follows_other_slider() {
            var first = createTemporaryObject(sliderComp, tc, { width: 400, minimumValue: 1, maximumValue: 30, stepSize: 1 })
            var second = createTemporaryQmlObject("import VESKO 1.0; MySlider { width: 400; maximumValue: 100; stepSize: 1 }", tc)
            second.minimumValue = Qt.binding(function() { return first.value + 1 })
            first.value = 5
            second.value = 20
            first.value = 25
            compare(second.value, 26)
            first.value = 3
            compare(second.value, 26)
        }

        function test_slider_text_data() {
            return [
                { tag: "plain", pf: false, value: 12, units: "A", text: "12A" },
                { tag: "pseudo 100", pf: true, value: 100, units: " с", text: "0.10 с" },
                { tag: "pseudo 12000", pf: true, value: 12000, units: " с", text: "12.00 с" }
            ]
        }
        function test_slider_text(d) {
            var s = createTemporaryObject(sliderComp, tc, { width: 400, minimumValue: 0, maximumValue: 20000, stepSize: 100, pseudoFloat: d.pf, units: d.units })
            s.value = d.value
            compare(s.valueText, d.text)
        }

        function test_slider_value_beyond_range_ends_at_bound() {
            var s = createTemporaryObject(sliderComp, tc, { width: 400 })
            s.value = 5000
            compare(s.value, 1500)
            s.value = 9000                      // inner slider already at the bound
            compare(s.value, 1500)
            s.enabled = false
            s.value = 700                       // assignments still follow while disabled
            compare(s.value, 700)
        }

        // ---- MySliderWithButtons ----
        function test_real_slider_steps_data() {
            return [
                { tag: "defaults change nothing", from: 0, to: 0, step: 0, value: 0, plus: true, e: 0, text: "0" },
                { tag: "step 0 moves by 0.1", from: 0, to: 5, step: 0, value: 1, plus: true, e: 1.1, text: "1" },
                { tag: "minus at from", from: 0, to: 5, step: 0.5, value: 0, plus: false, e: 0, text: "0" },
                { tag: "plus at to", from: 0, to: 5, step: 0.5, value: 5, plus: true, e: 5, text: "5" }
            ]
        }
        function test_real_slider_steps(d) {
            var s = createTemporaryObject(realSliderComp, tc, { from: d.from, to: d.to, stepSize: d.step })
            s.value = d.value
            mouseClick(findChild(s, d.plus ? "plBtn1" : "minusBtn"))
            fuzzyCompare(s.value, d.e, 1e-9)
            compare(s.valueText, d.text)
        }

        function test_real_slider_text_follows_units_and_float() {
            var s = createTemporaryObject(realSliderComp, tc, { from: 0, to: 10, stepSize: 0.25 })
            s.value = 2.5
            compare(s.valueText, "3")
            s.isFloat = true
            compare(s.valueText, "2.50")
            s.units = " кг"
            compare(s.valueText, "2.50 кг")
            var y0 = s.sliderY
            s.title = "Масса"
            verify(s.sliderY > y0)
        }

        function test_pwm_slider_defaults() {
            var s = createTemporaryObject(pwmComp, tc)
            compare(s.from, 0)
            compare(s.to, 100)
            compare(s.stepSize, 10)
            compare(s.width, 1280 * 0.7)
            s.to = 255
            compare(s.stepSize, 10)
        }
    }
}
