import QtQuick
import QtTest
import VESKO 1.0
import "../../qml/utils/FocusChain.js" as FocusChain

// The keyboard on a page: Tab and Shift+Tab go through its fields and buttons
// in reading order with a visible frame on the one reached, Space and Enter
// press it, a typeable number takes typed digits, Escape still closes.
StandInWindow {
    id: win

    TestCase {
        id: tc
        name: "FocusKeys"
        when: windowShown
        width: 1280
        height: 800
        visible: true

        // a page's controls declared out of reading order: the button at the
        // bottom first, the row of field, switch and combo above it, the spin
        // box between them
        Component {
            id: pageComp
            BasicDialog {
                id: page
                property alias saveBtn: saveBtn
                property alias nameField: nameField
                property alias lightSwitch: lightSwitch
                property alias modeCombo: modeCombo
                property alias spin: spin
                BasicButton {
                    id: saveBtn
                    parent: page.backgroundItem
                    x: 100; y: 400
                    text: "Сохранить"
                }
                MyTextField {
                    id: nameField
                    parent: page.backgroundItem
                    x: 100; y: 100
                }
                MyComboBox {
                    id: modeCombo
                    parent: page.backgroundItem
                    x: 700; y: 95
                    enabled: true
                    model: ListModel { ListElement { text: "Один" } ListElement { text: "Два" } }
                }
                CheckBoxVesko {
                    id: lightSwitch
                    parent: page.backgroundItem
                    x: 400; y: 105
                    text: "Свет"
                }
                MySpinBox {
                    id: spin
                    parent: page.backgroundItem
                    x: 100; y: 250
                    minimumValue: 0
                    maximumValue: 500
                    value: 40
                }
            }
        }

        function init() {
            failOnWarning(/./)
            win.resetRecords()
        }

        function openPage() {
            var w = win.Window.window
            w.requestActivate()
            tryVerify(function() { return w.active }, 3000, "the window is active: keys reach it")
            var page = createTemporaryObject(pageComp, win.contentItem, { backgroundItemWidth: 1000,
                                                                         backgroundItemHeight: 600 })
            tryCompare(page, "opacity", 1)
            verify(page.activeFocus)
            return page
        }

        function tab(times, back) {
            for (var i = 0; i < times; ++i)
                keyClick(back ? Qt.Key_Backtab : Qt.Key_Tab, back ? Qt.ShiftModifier : Qt.NoModifier)
        }

        function ring(item) { return findChild(item, "focusRing") }

        // The windows that keep the keys: where the keyboard focus must go back
        // to when it lies beneath the top one (on the window's own content or
        // in what an earlier window left it on), and where it may stay (in the
        // top window, above it, outside the window's content).
        Item {
            id: layers
            Item { id: home; objectName: "home"; Item { id: homeButton; objectName: "homeButton" } }
            Item { id: lower; objectName: "lower"; property bool keyLayer: true; Item { id: lowerButton } }
            Item { id: upper; objectName: "upper"; property bool keyLayer: true; Item { id: upperButton } }
            Item { id: shieldAbove; objectName: "shieldAbove" }
            Item { id: raised; objectName: "raised"; property bool keyLayer: true; z: 2; visible: false }
            Item { id: toast; objectName: "toast"; z: 1; Item { id: toastButton } }
        }
        Item { id: elsewhere }
        function test_strayedBelow_data() {
            return [
                { tag: "on the home screen", focus: "homeButton", back: "upper" },
                { tag: "in an earlier window", focus: "lowerButton", back: "upper" },
                { tag: "on the window's content", focus: "layers", back: "upper" },
                { tag: "in the top window", focus: "upperButton", back: "" },
                { tag: "on the top window", focus: "upper", back: "" },
                { tag: "above it, after it", focus: "shieldAbove", back: "" },
                { tag: "above it, by z", focus: "toastButton", back: "" },
                { tag: "outside the content (a box)", focus: "elsewhere", back: "" },
                { tag: "no focus item", focus: "", back: "" },
                { tag: "top window closing", focus: "homeButton", back: "lower", closing: "upper" },
                { tag: "top window closing, the earlier one has it", focus: "lowerButton", back: "", closing: "upper" },
                { tag: "raised by z", focus: "upperButton", back: "raised", shown: "raised" },
                { tag: "no window open", focus: "homeButton", back: "", closing: "upper", closing2: "lower" }
            ]
        }
        function test_strayedBelow(d) {
            var items = { homeButton: homeButton, lowerButton: lowerButton, layers: layers, upperButton: upperButton,
                          upper: upper, lower: lower, shieldAbove: shieldAbove, toastButton: toastButton,
                          elsewhere: elsewhere, raised: raised }
            if (d.closing)
                items[d.closing].enabled = false
            if (d.closing2)
                items[d.closing2].enabled = false
            if (d.shown)
                items[d.shown].visible = true
            var back = FocusChain.strayedBelow(layers, d.focus === "" ? null : items[d.focus])
            upper.enabled = true
            lower.enabled = true
            raised.visible = false
            compare(back ? back.objectName : "", d.back)
        }

        function test_holdsKeys_data() {
            return [
                { tag: "in the frame", focus: "upperButton", holds: true },
                { tag: "the frame", focus: "upper", holds: true },
                { tag: "what holds the frame", focus: "layers", holds: true },
                { tag: "nothing", focus: "", holds: true },
                { tag: "a later window", focus: "shieldAbove", holds: false },
                { tag: "an earlier window", focus: "lowerButton", holds: false },
                { tag: "a box", focus: "elsewhere", holds: false }
            ]
        }
        function test_holdsKeys(d) {
            var items = { upperButton: upperButton, upper: upper, layers: layers, shieldAbove: shieldAbove,
                          lowerButton: lowerButton, elsewhere: elsewhere }
            compare(FocusChain.holdsKeys(upper, d.focus === "" ? null : items[d.focus]), d.holds)
        }

        function test_readingOrder_data() {
            return [
                { tag: "one line, left to right", rects: [[300, 0, 50, 20], [0, 2, 50, 20], [150, 0, 50, 30]],
                  order: [1, 2, 0] },
                { tag: "lines top to bottom", rects: [[0, 100, 50, 20], [200, 0, 50, 20], [0, 50, 50, 20]],
                  order: [1, 2, 0] },
                { tag: "a taller control in the line", rects: [[200, 10, 50, 20], [0, 0, 100, 60], [400, 30, 50, 20]],
                  order: [1, 0, 2] },
                { tag: "just below is the next line", rects: [[200, 0, 50, 20], [0, 15, 50, 20]], order: [0, 1] },
                { tag: "none", rects: [], order: [] }
            ]
        }
        function test_readingOrder(d) {
            var rects = d.rects.map(function(r) { return { x: r[0], y: r[1], width: r[2], height: r[3] } })
            compare(FocusChain.readingOrder(rects), d.order)
        }

        function test_step_data() {
            return [
                { tag: "first Tab", count: 4, current: -1, forward: true, next: 0 },
                { tag: "first Shift+Tab", count: 4, current: -1, forward: false, next: 3 },
                { tag: "on", count: 4, current: 1, forward: true, next: 2 },
                { tag: "back", count: 4, current: 1, forward: false, next: 0 },
                { tag: "round to the first", count: 4, current: 3, forward: true, next: 0 },
                { tag: "round to the last", count: 4, current: 0, forward: false, next: 3 },
                { tag: "nothing to reach", count: 0, current: -1, forward: true, next: -1 }
            ]
        }
        function test_step(d) {
            compare(FocusChain.step(d.count, d.current, d.forward), d.next)
        }

        function test_tabGoesInReadingOrderAndRound() {
            var page = openPage()
            // the corner "×" first: it lies above the panel
            var order = [page.cornerCloseIcon, page.nameField, page.lightSwitch, page.modeCombo,
                         page.spin.minusButton, page.spin, page.spin.plusButton, page.saveBtn]
            for (var i = 0; i < order.length; ++i) {
                tab(1)
                verify(order[i].activeFocus, "Tab " + (i + 1) + " reaches " + order[i])
            }
            tab(1)
            verify(page.cornerCloseIcon.activeFocus, "round to the first")
            tab(1, true)
            verify(page.saveBtn.activeFocus, "Shift+Tab goes back round")
            tab(3, true)
            verify(page.spin.minusButton.activeFocus)
            // a hidden or disabled control is passed over
            page.spin.enabled = false
            page.lightSwitch.visible = false
            page.nameField.forceActiveFocus()
            tab(1)
            verify(page.modeCombo.activeFocus)
            tab(1)
            verify(page.saveBtn.activeFocus)
        }

        function test_theReachedControlShowsAFrame() {
            var page = openPage()
            tab(1)
            verify(ring(page.cornerCloseIcon).visible, "the corner close")
            tab(1)
            verify(ring(page.nameField) && ring(page.nameField).visible, "the field")
            tab(1)
            verify(ring(page.lightSwitch).visible, "the switch")
            verify(!ring(page.nameField).visible, "the field's frame goes with the focus")
            tab(1)
            verify(ring(page.modeCombo).visible, "the combo box")
            tab(2)
            verify(findChild(page.spin, "valueFocusRing").visible, "the spin box's value")
            tab(2)
            verify(ring(page.saveBtn).visible, "the button")
            // a click gives no frame
            mouseClick(page.nameField)
            verify(page.nameField.activeFocus)
            verify(!ring(page.nameField).visible)
        }

        function test_spaceAndEnterPress() {
            var page = openPage()
            page.saveBtn.forceActiveFocus(Qt.TabFocusReason)
            verify(page.saveBtn.activeFocus)
            var saved = 0
            page.saveBtn.clicked.connect(function() { saved++ })
            keyClick(Qt.Key_Space)
            compare(saved, 1)
            keyClick(Qt.Key_Return)
            compare(saved, 2)
            keyClick(Qt.Key_Enter)
            compare(saved, 3)

            page.lightSwitch.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            verify(page.lightSwitch.checked)
            keyClick(Qt.Key_Space)
            verify(!page.lightSwitch.checked)

            page.spin.plusButton.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            compare(page.spin.value, 90)

            page.modeCombo.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            tryVerify(function() { return page.modeCombo.popup.opened }, 3000, "Enter opens the list")
            page.modeCombo.popup.close()
            tryVerify(function() { return !page.modeCombo.popup.visible })
            verify(page.modeCombo.activeFocus)
        }

        function test_typedNumber() {
            var page = openPage()
            page.spin.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            var box = win.lastDialog
            verify(box, "Enter opens the typed entry")
            compare(win.dialogs[0].isIntInput, true)
            tryCompare(box, "opened", true)
            // the offered number is selected: typing replaces it
            keyClick(Qt.Key_2)
            keyClick(Qt.Key_5)
            keyClick(Qt.Key_0)
            keyClick(Qt.Key_Return)
            tryCompare(page.spin, "value", 250)
            // the entry closed, the value box has the keys again, ringed
            tryVerify(function() { return page.spin.activeFocus })
            verify(findChild(page.spin, "valueFocusRing").visible)
            // with typed entry off the value box is no stop of Tab
            page.spin.minusButton.forceActiveFocus(Qt.TabFocusReason)
            page.spin.isTextInputAvailable = false
            tab(1)
            verify(page.spin.plusButton.activeFocus)
        }

        function test_escapeStillCloses() {
            var page = openPage()
            var gone = false
            page.Component.destruction.connect(function() { gone = true })
            tab(3)
            verify(page.lightSwitch.activeFocus)
            keyClick(Qt.Key_Escape)
            tryVerify(function() { return gone })
        }
    }
}
