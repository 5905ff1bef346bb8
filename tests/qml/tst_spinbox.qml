import QtQuick
import QtTest
import VESKO 1.0

StandInWindow {
    id: win

    TestCase {
        id: tc
        name: "SpinBox"
        when: windowShown
        width: 800
        height: 400
        visible: true

        Component { id: spinComp; MySpinBox {} }
        SignalSpy { id: acceptedSpy; signalName: "newInputValueAccepted" }

        function initTestCase() { AppStyle.appWindowWidth = 1280 }
        function init() {
            failOnWarning(/./)
            win.resetRecords()
        }

        function make(props) {
            var s = createTemporaryObject(spinComp, tc, props || {})
            verify(s)
            return s
        }

        function test_defaults() {
            var s = make()
            compare(s.value, 1000)
            compare(s.displayText, "1000 ")
            compare(s.height, 50)
            compare(s.width, 250)
        }

        function test_buttons_data() {
            return [
                { tag: "minus at minimum", value: 1000, plus: false, e: 1000 },
                { tag: "plus from default", value: 1000, plus: true, e: 1050 },
                { tag: "plus near maximum", value: 14980, plus: true, e: 15000 },
                { tag: "plus at maximum", value: 15000, plus: true, e: 15000 },
                { tag: "minus near minimum", value: 1020, plus: false, e: 1000 }
            ]
        }
        function test_buttons(d) {
            var s = make()
            s.value = d.value
            mouseClick(d.plus ? s.plusButton : s.minusButton)
            compare(s.value, d.e)
        }

        function test_range_changes_data() {
            return [
                { tag: "raise minimum", min: 2000, max: 15000, e: 2000 },
                { tag: "lower maximum", min: 1000, max: 1200, e: 1200 }
            ]
        }
        function test_range_changes(d) {
            var s = make()
            s.value = 1500
            s.minimumValue = d.min
            s.maximumValue = d.max
            compare(s.value, d.e)
        }

        function test_assignment_is_clamped_before_handlers() {
            var s = make()
            var seen = []
            s.valueChanged.connect(function() { seen.push(s.value) })
            s.value = 20000
            compare(s.value, 15000)
            verify(seen.length > 0)
            for (var i = 0; i < seen.length; ++i)
                compare(seen[i], 15000)
        }

        function test_crossed_limits() {
            var s = make()
            s.minimumValue = 10
            s.maximumValue = 5
            s.value = 7
            s.value = 20
            compare(s.value, 20)
            mouseClick(s.minusButton)
            compare(s.value, 10)
            mouseClick(s.plusButton)
            compare(s.value, 5)
        }

        function test_declared_range_in_any_order() {
            var s = createTemporaryQmlObject("import VESKO 1.0; MySpinBox { value: 100; minimumValue: 0; maximumValue: 500 }", tc)
            compare(s.value, 100)
        }

        function test_display_data() {
            return [
                { tag: "pseudo 1000", pf: true, prec: 1000, value: 100, units: "", text: "0.10 " },
                { tag: "pseudo 100", pf: true, prec: 100, value: 1234, units: "", text: "12.34 " },
                { tag: "units with space", pf: true, prec: 1000, value: 100, units: " сек", text: "0.10  сек" },
                { tag: "plain", pf: false, prec: 1000, value: 1500, units: "мс", text: "1500 мс" }
            ]
        }
        function test_display(d) {
            var s = make({ minimumValue: 0, maximumValue: 20000 })
            s.pseudoFloat = d.pf
            s.precision = d.prec
            s.units = d.units
            s.value = d.value
            compare(s.displayText, d.text)
        }

        function test_typed_entry_data() {
            return [
                { tag: "integer", pf: false, step: 50, value: 1500, kind: "int", offered: 1500, entered: 2500, e: 2500 },
                { tag: "decimal step 100", pf: true, step: 100, value: 1200, kind: "float", dec: 1, offered: 1.2, entered: 2.5, e: 2500 },
                { tag: "decimal step 1", pf: true, step: 1, value: 1234, kind: "float", dec: 2, offered: 1.234, entered: 1.23, e: 1230 }
            ]
        }
        function test_typed_entry(d) {
            var s = make({ minimumValue: 0, maximumValue: 20000 })
            s.pseudoFloat = d.pf
            s.spinStepSize = d.step
            s.value = d.value
            acceptedSpy.clear()
            acceptedSpy.target = s
            var order = []
            s.valueChanged.connect(function() { order.push("value") })
            s.newInputValueAccepted.connect(function() { order.push("accepted") })
            mouseClick(s.centerSpinBox)
            compare(win.dialogs.length, 1)
            var lastProps = win.dialogs[0]
            var lastHandler = win.lastHandlers
            win.lastDialog.destroy()
            compare(lastProps.dialogTitle, "Ввод значения")
            compare(lastProps.isCancelBtnVisible, true)
            if (d.kind === "int") {
                compare(lastProps.isIntInput, true)
                compare(lastProps.intValue, d.offered)
                compare(lastProps.intFrom, 0)
                compare(lastProps.intTo, 20000)
                lastHandler({ intValue: d.entered })
            } else {
                compare(lastProps.isFloatInput, true)
                compare(lastProps.floatDec, d.dec)
                compare(lastProps.floatValue, d.offered)
                compare(lastProps.floatTo, 20)
                lastHandler({ floatValue: d.entered })
            }
            compare(s.value, d.e)
            compare(acceptedSpy.count, 1)
            compare(order[order.length - 1], "accepted")
        }

        function test_tap_opens_nothing_data() {
            return [
                { tag: "entry not available", avail: false, enabled: true },
                { tag: "disabled", avail: true, enabled: false }
            ]
        }
        function test_tap_opens_nothing(d) {
            var s = make({ isTextInputAvailable: d.avail })
            s.enabled = d.enabled
            mouseClick(s.centerSpinBox)
            compare(win.dialogs.length, 0)
        }

        function test_outer_sixths_do_not_react() {
            var s = make()
            mouseClick(s.centerSpinBox, s.centerSpinBox.width / 12, s.centerSpinBox.height / 2)
            compare(win.dialogs.length, 0)
        }

        function test_custom_button_functions() {
            var s = make({ customBtnFunctions: true })
            var pageClicks = 0
            s.plusButton.clicked.connect(function() { pageClicks++ })
            mouseClick(s.plusButton)
            mouseClick(s.minusButton)
            compare(s.value, 1000)
            compare(pageClicks, 1)
        }

        function test_disabled_hides_buttons_but_clamps() {
            var s = make()
            s.enabled = false
            verify(!s.plusButton.visible)
            verify(!s.minusButton.visible)
            s.value = 1
            compare(s.value, 1000)
        }

        function test_hold_repeats_and_release_adds_no_step() {
            var s = make()
            mousePress(s.plusButton)
            tryVerify(function() { return s.value >= 1150 }, 3000)
            mouseRelease(s.plusButton)
            var after = s.value
            wait(400)
            compare(s.value, after)
        }
    }
}
