import QtQuick
import QtTest
import VESKO 1.0
import "../../qml/utils/Capitals.js" as Capitals

StandInWindow {
    id: win

    TestCase {
        id: tc
        name: "MessageDialog"
        when: windowShown
        width: 1280
        height: 800
        visible: true

        property int destroyedCount: 0
        property int acceptedCount: 0
        property int canceledCount: 0

        Component {
            id: boxComp
            MessageDialog {
                Component.onDestruction: tc.destroyedCount++
            }
        }

        function initTestCase() { AppStyle.appWindowWidth = 1280 }
        function init() {
            failOnWarning(/./)
            destroyedCount = 0
            acceptedCount = 0
            canceledCount = 0
        }

        function open(props) {
            var box = boxComp.createObject(tc, props)
            verify(box)
            box.onAccepted.connect(function() { tc.acceptedCount++ })
            box.onCanceled.connect(function() { tc.canceledCount++ })
            tryVerify(function() { return box.opened })
            wait(20)     // let the opening settle, as a user would
            return box
        }

        function kindProps(kind) {
            switch (kind) {
            case "notice": return { dialogText: "Файл сохранен успешно" }
            case "question": return { dialogText: "Удалить?", isCancelBtnVisible: true }
            case "text": return { isCancelBtnVisible: true, isTextInput: true, dialogText: "Трасса" }
            case "int": return { isCancelBtnVisible: true, isIntInput: true, intValue: 1000, intFrom: 1000, intTo: 15000 }
            case "float": return { isCancelBtnVisible: true, isFloatInput: true, floatValue: 1.5, floatFrom: 0, floatTo: 10 }
            }
        }

        // every kind of box against every way of answering it
        // the question about a file handed to the program keeps its name as written
        function test_quotedFileNameKeepsItsCase() {
            var box = open({ dialogTitle: "Внимание", dialogText: "Лог будет загружен из файла\n " + Capitals.asWritten("Race1.vlog") })
            var label = findChild(box.contentItem, "dialogTextLabel")
            compare(label.text, "ЛОГ БУДЕТ ЗАГРУЖЕН ИЗ ФАЙЛА\n Race1.vlog")
            compare(label.font.capitalization, Font.MixedCase)
            box.destroy()
        }

        function test_answers_data() {
            var rows = []
            var kinds = ["notice", "question", "text", "int", "float"]
            for (var i = 0; i < kinds.length; ++i) {
                var k = kinds[i]
                var hasCancel = k !== "notice"
                rows.push({ tag: k + " ok", kind: k, action: "ok", accepted: 1, canceled: 0, gone: true })
                rows.push({ tag: k + " enter", kind: k, action: "enter",
                            accepted: k === "question" ? 0 : 1, canceled: 0, gone: k !== "question" })
                if (hasCancel)
                    rows.push({ tag: k + " cancel", kind: k, action: "cancel", accepted: 0, canceled: 1, gone: true })
                // Escape answers a box that has a cancel with it; a notice it only closes
                rows.push({ tag: k + " escape", kind: k, action: "escape", accepted: 0, canceled: hasCancel ? 1 : 0,
                            gone: true })
            }
            return rows
        }
        function test_answers(d) {
            var box = open(kindProps(d.kind))
            switch (d.action) {
            case "ok": mouseClick(findChild(box, "okBtn")); break
            case "cancel": mouseClick(findChild(box, "cancelBtn")); break
            case "enter": keyClick(Qt.Key_Return); break
            case "escape": keyClick(Qt.Key_Escape); break
            }
            compare(acceptedCount, d.accepted)
            compare(canceledCount, d.canceled)
            if (d.gone)
                tryCompare(tc, "destroyedCount", 1)
            else {
                wait(50)
                compare(destroyedCount, 0)
                verify(box.opened)
                box.destroy()
            }
        }

        function test_accepted_once() {
            var box = open(kindProps("notice"))
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Return)
            compare(acceptedCount, 1)
            tryCompare(tc, "destroyedCount", 1)
        }

        // The keys of a box: the first Tab (or Shift+Tab) rings the answer that
        // changes nothing, Tab and Shift+Tab go round the box's own stops and
        // stay in it, Enter never takes a ringed "Отмена" for OK, and Escape answers
        // with the safe answer: the corner "×" (no signal) where there is one,
        // whose cancel may discard, else the cancel button.
        readonly property var exitProps: ({ isCancelBtnVisible: true, isExitBtnVisible: true, acceptBtnText: "Применить",
                                            cancelBtnText: "Нет, Удалить", cancelBtnColor: "#975a5a" })
        function test_keys_data() {
            return [
                { tag: "question", props: kindProps("question"), first: "cancelBtn",
                  round: ["cancelBtn", "okBtn"], escape: { accepted: 0, canceled: 1 } },
                { tag: "question, Shift+Tab first", props: kindProps("question"), back: true, first: "cancelBtn",
                  round: ["cancelBtn", "okBtn"], escape: { accepted: 0, canceled: 1 } },
                { tag: "question during OK's delay", props: { isCancelBtnVisible: true, acceptBtnDelay: 5000, acceptBtnText: "Да" },
                  first: "cancelBtn", round: ["cancelBtn"], escape: { accepted: 0, canceled: 1 } },
                { tag: "apply or discard", props: exitProps, first: "cornerCloseIcon",
                  round: ["cornerCloseIcon", "cancelBtn", "okBtn"], escape: { accepted: 0, canceled: 0 } },
                { tag: "text prompt", props: kindProps("text"), first: "cancelBtn",
                  round: ["cancelBtn", "okBtn", "textInput"], escape: { accepted: 0, canceled: 1 } },
                { tag: "int prompt", props: kindProps("int"), first: "cancelBtn",
                  round: ["cancelBtn", "okBtn", "intInput"], escape: { accepted: 0, canceled: 1 } },
                { tag: "notice", props: kindProps("notice"), first: "okBtn", round: ["okBtn"],
                  escape: { accepted: 0, canceled: 0 } }
            ]
        }
        function test_keys(d) {
            var w = tc.Window.window
            w.requestActivate()
            tryVerify(function() { return w.active })
            var box = open(d.props)
            var tab = function(back) {
                if (back)
                    keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
                else
                    keyClick(Qt.Key_Tab)
                var f = w.activeFocusItem
                var name = f ? f.objectName : ""
                verify(f && (f.visualFocus === true || f.activeFocus && name === "cornerCloseIcon"
                             || f.focusReason === Qt.TabFocusReason || f.focusReason === Qt.BacktabFocusReason),
                       "the stop reached shows its ring: " + name)
                return name
            }
            compare(tab(d.back === true), d.first, "the first ring")
            // Tab goes round the box's own stops and comes back to the first
            var seen = [d.first]
            for (var i = 1; i <= d.round.length; ++i)
                seen.push(tab(false))
            compare(seen, d.round.concat([d.round[0]]), "Tab goes round the box")
            // Shift+Tab walks back the same way
            var back = [seen[seen.length - 1]]
            for (var j = 0; j < d.round.length; ++j)
                back.push(tab(true))
            compare(back, [d.round[0]].concat(d.round.slice().reverse()), "Shift+Tab walks back")
            if (d.round.indexOf("cancelBtn") >= 0) {
                // Enter on the ringed "Отмена" is not taken for OK
                for (var k = 0; k < d.round.length && w.activeFocusItem.objectName !== "cancelBtn"; ++k)
                    tab(false)
                keyClick(Qt.Key_Return)
                compare(acceptedCount, 0)
                verify(box.opened)
            }
            keyClick(Qt.Key_Escape)
            tryCompare(tc, "destroyedCount", 1)
            compare(acceptedCount, d.escape.accepted)
            compare(canceledCount, d.escape.canceled)
        }

        function test_exit_button_removes_without_signal() {
            var box = open({ isCancelBtnVisible: true, isExitBtnVisible: true, acceptBtnText: "Применить",
                             cancelBtnText: "Нет, Удалить", cancelBtnColor: "#975a5a" })
            mouseClick(findChild(box, "cornerCloseIcon"))
            tryCompare(tc, "destroyedCount", 1)
            compare(acceptedCount, 0)
            compare(canceledCount, 0)
        }

        function test_text_prompt() {
            var box = open(kindProps("text"))
            var field = findChild(box, "textInput")
            verify(field.activeFocus)
            compare(field.selectedText, "Трасса")          // typing replaces the proposal
            var seen = ""
            box.onAccepted.connect(function() { seen = box.dialogText })
            field.selectAll()
            keyClick(Qt.Key_Space)
            compare(findChild(box, "okBtn").enabled, false)   // blank: OK disabled, Enter does nothing
            keyClick(Qt.Key_Return)
            compare(acceptedCount, 0)
            mouseClick(field)                               // back into the field
            field.text = "  Нева  "
            keyClick(Qt.Key_Return)
            compare(seen, "Нева")
        }

        function test_int_prompt_cleared_returns_offered_value() {
            var box = open(kindProps("int"))
            var field = findChild(box, "intInput")
            verify(field.activeFocus)
            compare(field.text, "1000")
            var seen = -1
            box.onAccepted.connect(function() { seen = box.intValue })
            keyClick(Qt.Key_Backspace)
            compare(field.text, "")
            keyClick(Qt.Key_Return)
            compare(seen, 1000)
        }

        function test_int_prompt_typed_value() {
            var box = open(kindProps("int"))
            var seen = -1
            box.onAccepted.connect(function() { seen = box.intValue })
            keyClick(Qt.Key_2); keyClick(Qt.Key_5); keyClick(Qt.Key_0); keyClick(Qt.Key_0)
            mouseClick(findChild(box, "okBtn"))
            compare(seen, 2500)
        }

        function test_float_prompt_offers_rounded_value() {
            var box = open({ isCancelBtnVisible: true, isFloatInput: true, floatValue: 1.234,
                             floatFrom: 0, floatTo: 20, floatDec: 1 })
            compare(findChild(box, "floatInput").text, "1.2")
            var seen = -1
            box.onAccepted.connect(function() { seen = box.floatValue })
            keyClick(Qt.Key_Enter)
            compare(seen, 1.2)
        }

        function test_width_rule_data() {
            return [
                { tag: "notice", props: { dialogText: "очень длинный текст ".repeat(20) }, w: 400 },
                { tag: "number prompt", props: { isIntInput: true, isCancelBtnVisible: true }, w: 500 }
            ]
        }
        function test_width_rule(d) {
            var box = open(d.props)
            compare(box.width, d.w)
            box.destroy()
        }

        function test_accept_delay() {
            var box = open({ isCancelBtnVisible: true, acceptBtnDelay: 300, acceptBtnText: "Да" })
            var ok = findChild(box, "okBtn")
            compare(ok.enabled, false)
            mouseClick(ok)
            compare(acceptedCount, 0)
            tryCompare(ok, "enabled", true, 2000)
            mouseClick(ok)
            compare(acceptedCount, 1)
        }

        function test_nested_box_from_handler() {
            var second = null
            var box = open(kindProps("question"))
            box.onAccepted.connect(function() { second = boxComp.createObject(tc, { dialogText: "Готово" }) })
            mouseClick(findChild(box, "okBtn"))
            tryCompare(tc, "destroyedCount", 1)
            verify(second.opened)
            second.destroy()
        }

        // The keys go back to what had them when the box opened, ringed when the
        // keyboard had reached it; what an answer opened keeps them.
        Component { id: buttonComp; BasicButton { text: "Удалить" } }
        Component { id: fieldComp; MyTextField {} }
        function test_focusBackToTheOpener_data() {
            return [{ tag: "ok", button: "okBtn" }, { tag: "cancel", button: "cancelBtn" }, { tag: "escape" }]
        }
        function test_focusBackToTheOpener(d) {
            var w = tc.Window.window
            w.requestActivate()
            tryVerify(function() { return w.active })
            var opener = createTemporaryObject(buttonComp, tc, { x: 100, y: 700 })
            opener.forceActiveFocus(Qt.TabFocusReason)
            verify(opener.visualFocus)
            var box = open(kindProps("question"))
            verify(!opener.activeFocus)
            if (d.button)
                mouseClick(findChild(box, d.button))
            else
                keyClick(Qt.Key_Escape)
            tryCompare(tc, "destroyedCount", 1)
            verify(opener.activeFocus, "the opener has the keys again")
            verify(opener.visualFocus, "... and shows its ring")

            var field = createTemporaryObject(fieldComp, tc, { x: 400, y: 700 })
            opener.forceActiveFocus(Qt.TabFocusReason)
            box = open(kindProps("question"))
            box.onAccepted.connect(function() { field.forceActiveFocus() })
            mouseClick(findChild(box, "okBtn"))
            tryCompare(tc, "destroyedCount", 2)
            verify(field.activeFocus, "what the answer gave the keys keeps them")
        }

        // the spin box opens the real box when there is no main window
        Component { id: spinComp; MySpinBox { minimumValue: 0; maximumValue: 5000 } }
        function test_spin_box_typed_entry_end_to_end() {
            var spin = createTemporaryObject(spinComp, tc, { y: 600 })
            spin.value = 1200
            mouseClick(spin.centerSpinBox)
            wait(50)
            keyClick(Qt.Key_3); keyClick(Qt.Key_3); keyClick(Qt.Key_0); keyClick(Qt.Key_0)
            keyClick(Qt.Key_Return)
            compare(spin.value, 3300)
        }
    }
}
