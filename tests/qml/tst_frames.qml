import QtQuick
import QtTest
import VESKO 1.0
import "Shields.js" as Shields

// Frames opened by the main window (no settings stack around): they are
// modal and destroy themselves when they close.
StandInWindow {
    id: win

    TestCase {
        id: tc
        name: "Frames"
        when: windowShown
        width: 1280
        height: 800
        visible: true

        property int destroyedCount: 0
        property int canceledCount: 0
        property bool saveSawDisabledFrame: false

        Component {
            id: frameComp
            BasicDialog {
                Component.onDestruction: tc.destroyedCount++
                onOnCanceled: tc.canceledCount++
                saveButton.onClicked: tc.saveSawDisabledFrame = !enabled && dialogTitle.text === "Т"
                Component.onCompleted: dialogTitle.text = "Т"
            }
        }
        Component {
            id: simpleComp
            BasicSimpleDialog {
                Component.onDestruction: tc.destroyedCount++
            }
        }
        Component {
            id: hintComp
            HintDialog {
                hintsPath: Qt.resolvedUrl("data/hint_")
                hintsExt: ".svg"
                Component.onDestruction: tc.destroyedCount++
            }
        }

        function initTestCase() { AppStyle.appWindowWidth = 1280 }
        function init() {
            failOnWarning(/./)
            destroyedCount = 0
            canceledCount = 0
            saveSawDisabledFrame = false
        }

        function openFrame(props) {
            var f = frameComp.createObject(tc, props || {})
            verify(f)
            tryCompare(f, "opacity", 1)
            return f
        }

        function test_modal_without_stack() {
            var f = openFrame()
            verify(f.isModal)
            f.destroy()
        }

        // every way of closing an overlay frame
        function test_close_paths_data() {
            return [
                { tag: "escape", how: "escape", props: {}, canceled: 0 },
                { tag: "overlay click", how: "overlay", props: {}, canceled: 0 },
                { tag: "corner close", how: "corner", props: {}, canceled: 0 },
                { tag: "cancel button", how: "cancel", props: { showDialogButtons: true }, canceled: 1 },
                { tag: "save button", how: "save", props: { showDialogButtons: true }, canceled: 0 },
                { tag: "page call", how: "call", props: {}, canceled: 0 }
            ]
        }
        function test_close_paths(d) {
            var f = openFrame(d.props)
            switch (d.how) {
            case "escape": keyClick(Qt.Key_Escape); break
            case "overlay": mouseClick(f, 5, f.height - 5); break
            case "corner": mouseClick(f.cornerCloseIcon, 2, 2); break
            case "cancel": mouseClick(f.cancelButton); break
            case "save": mouseClick(f.saveButton); break
            case "call": f.destroyBasicDialog(); f.destroyBasicDialog(); break
            }
            compare(f.enabled, false)
            tryCompare(tc, "destroyedCount", 1)
            compare(canceledCount, d.canceled)
            if (d.how === "save")
                verify(saveSawDisabledFrame)
            wait(250)
            compare(destroyedCount, 1)
        }

        function test_overlay_click_disabled() {
            var f = openFrame({ destroyOnOverlayClick: false })
            mouseClick(f, 5, f.height - 5)
            wait(300)
            compare(destroyedCount, 0)
            f.destroy()
        }

        function test_destroy_on_cancel_false_hides() {
            var f = openFrame({ destroyOnCancel: false, showDialogButtons: true })
            mouseClick(f.cancelButton)
            compare(canceledCount, 1)
            verify(f.visible)
            f.forceActiveFocus()
            keyClick(Qt.Key_Escape)
            verify(!f.visible)
            wait(300)
            compare(destroyedCount, 0)
            f.destroy()
        }

        function test_custom_back_action() {
            var f = createTemporaryQmlObject(
                "import VESKO 1.0; BasicDialog { property int hookCalls: 0; customBackButtonFunction: true; "
                + "function customBackButtonAction() { hookCalls++ } }", tc)
            keyClick(Qt.Key_Escape)
            compare(f.hookCalls, 1)
            verify(f.enabled)
            mouseClick(f.cornerCloseIcon)     // the corner button does not consult the hook
            compare(f.enabled, false)
        }

        function test_progress_data() {
            return [
                { tag: "0 while idle", steps: [0], loading: false, value: 0 },
                { tag: "30 starts loading", steps: [30], loading: true, value: 30 },
                { tag: "smaller value ignored", steps: [30, 20], loading: true, value: 30 },
                { tag: "0 brings back the spinner", steps: [30, 0], loading: true, value: 0 },
                { tag: "100 ends", steps: [30, 100], loading: false, value: 0 },
                { tag: "above 100 stored", steps: [30, 150], loading: true, value: 150 }
            ]
        }
        function test_progress(d) {
            var f = openFrame()
            for (var i = 0; i < d.steps.length; ++i)
                f.progressMove(d.steps[i])
            compare(f.isLoading, d.loading)
            compare(f.loadingProgressValue, d.value)
            var bar = findChild(f, "loadingProgress")
            var spinner = findChild(f, "loadingIndicatorElement")
            compare(bar.visible, d.loading && d.value > 0)
            compare(spinner.running, d.value === 0)
            f.progressMove(100)
            f.destroy()
        }

        function test_no_close_while_progress_bar() {
            var f = openFrame()
            f.progressMove(40)
            f.destroyBasicDialog()
            keyClick(Qt.Key_Escape)
            mouseClick(f, 5, f.height - 5)
            verify(!f.cornerCloseIcon.visible)
            wait(300)
            compare(destroyedCount, 0)
            verify(f.enabled)
            f.progressMove(100)
            f.destroyBasicDialog()
            tryCompare(tc, "destroyedCount", 1)
        }

        function test_spinner_only_can_close() {
            var f = openFrame()
            f.isLoading = true
            f.destroyBasicDialog()
            tryCompare(tc, "destroyedCount", 1)
        }

        function test_panel_size_data() {
            // frame 1280 x 800: working size 1152 x 720
            return [
                { tag: "zero means working", w: 0, h: 0, ew: 1152, eh: 720 },
                { tag: "smaller used", w: 700, h: 400, ew: 700, eh: 400 },
                { tag: "equal gives working", w: 1152, h: 720, ew: 1152, eh: 720 },
                { tag: "larger gives working", w: 2000, h: 900, ew: 1152, eh: 720 }
            ]
        }
        function test_panel_size(d) {
            var f = openFrame({ backgroundItemWidth: d.w, backgroundItemHeight: d.h })
            compare(f.workingWidth, 1152)
            compare(f.workingHeight, 720)
            compare(f.backgroundItem.width, d.ew)
            compare(f.backgroundItem.height, d.eh)
            f.destroy()
        }

        function test_overlay_mode_header_hidden() {
            var f = openFrame({ extraButton: "refresh" })
            f.applyButtonRight.visible = true
            verify(!f.header.visible)
            verify(!f.applyButtonRight.visible)
            verify(!f.extraButtonRight.visible)
            compare(f.header.height, 70)
            // corner close: 90 px square at width - 135, y 45
            compare(f.cornerCloseIcon.width, 90)
            compare(f.cornerCloseIcon.x, 1280 - 135)
            compare(f.cornerCloseIcon.y, 45)
            verify(f.cornerCloseIcon.visible)
            f.showDialogButtons = true
            verify(!f.cornerCloseIcon.visible)
            f.destroy()
        }

        function test_buttons_at_right_edge() {
            var f = openFrame({ centerButtons: false, showDialogButtons: true, backgroundItemWidth: 800 })
            var h = f.cancelButton.height
            compare(f.cancelButton.x + f.cancelButton.width, f.backgroundItem.width - 0.5 * h)
            compare(f.saveButton.x + f.saveButton.width, f.cancelButton.x - 0.5 * h)
            f.destroy()
        }

        // A button of the page itself that closes its frame keeps its clicks for
        // the double-click time, as the frame's own buttons do: the second click
        // of a double-click reaches nothing that lay under it. A close by the
        // program leaves nothing that takes a click once the frame has gone.
        property int clicksUnder: 0
        Component {
            id: underComp
            MouseArea { anchors.fill: parent; onClicked: tc.clicksUnder++ }
        }
        function test_close_and_what_lies_under_data() {
            var frame = "import QtQuick; import VESKO 1.0; BasicDialog { "
            var simple = "import QtQuick; import VESKO 1.0; BasicSimpleDialog { "
            var button = "BasicButton { objectName: 'pageButton'; parent: %P; x: 200; y: 300; width: 200; height: 60; "
            return [
                { tag: "page button of a frame", held: true,
                  qml: frame + button.replace("%P", "backgroundItem") + "onClicked: closeByUser(this) } }" },
                { tag: "back button whose hook closes", held: true, back: true,
                  qml: frame + "fullScreen: true; customBackButtonFunction: true; "
                       + "function customBackButtonAction() { destroyBasicDialog() } }" },
                { tag: "page button of an overlay", held: true,
                  qml: simple + button.replace("parent: %P; ", "") + "onClicked: hideByUser(this) } }" },
                { tag: "frame closed by the program", held: false,
                  qml: frame + button.replace("%P", "backgroundItem") + "} }",
                  close: function(o) { o.destroyBasicDialog() } },
                { tag: "overlay closed by the program", held: false,
                  qml: simple + button.replace("parent: %P; ", "") + "} }",
                  close: function(o) { o.hideThisDialog() } }
            ]
        }
        function test_close_and_what_lies_under(d) {
            clicksUnder = 0
            var under = underComp.createObject(tc)
            var o = createTemporaryQmlObject(d.qml, tc)
            o.Component.destruction.connect(function() { tc.destroyedCount++ })
            tryCompare(o, "opacity", 1)
            var target = d.back ? o.header.backButton : findChild(o, "pageButton")
            var at = target.mapToItem(tc, target.width / 2, target.height / 2)
            if (d.close)
                d.close(o)
            else
                mouseClick(target)
            compare(o.enabled, false, "the frame closes")
            // what stays over the button's place once the frame has gone
            compare(heldAt(at) !== null, d.held, d.held ? "the button keeps its clicks" : "a close by the program holds nothing")
            tryCompare(tc, "destroyedCount", 1)
            if (d.held)
                Shields.gone(tc, tc)
            mouseClick(tc, at.x, at.y)
            compare(clicksUnder, 1, "what lies under takes the next click")
            under.destroy()
        }
        // the shield left over a place for the double-click time, if any
        function heldAt(at) {
            for (var i = 0; i < tc.children.length; ++i) {
                var c = tc.children[i]
                if (c.objectName === "closingShield" && c.timed && c.visible && c.contains(c.mapFromItem(tc, at.x, at.y)))
                    return c
            }
            return null
        }

        // light overlay
        function test_simple_overlay_close_paths_data() {
            return [
                { tag: "backdrop click", how: "backdrop" },
                { tag: "double click", how: "double" },
                { tag: "corner close", how: "corner" },
                { tag: "escape", how: "escape" },
                { tag: "hide call", how: "call" }
            ]
        }
        function test_simple_overlay_close_paths(d) {
            var o = simpleComp.createObject(tc)
            verify(o.visible)
            switch (d.how) {
            case "backdrop": mouseClick(o, 10, o.height - 10); break
            case "double": mouseClick(o, 10, o.height - 10); mouseClick(o, 10, o.height - 10); break
            case "corner": mouseClick(findChild(o, "cornerCloseIcon"), 3, 3); break
            case "escape":
                keyPress(Qt.Key_Escape)
                compare(o.opacity, 1)         // acts on the release
                keyRelease(Qt.Key_Escape)
                break
            case "call": o.hideThisDialog(); break
            }
            tryCompare(tc, "destroyedCount", 1)
            wait(250)
            compare(destroyedCount, 1)
        }

        // hint pager
        function test_hint_pager_walk() {
            var h = hintComp.createObject(tc, { hintsCount: 3 })
            var accepted = 0
            h.onAccepted.connect(function() { accepted++ })
            tryVerify(function() { return h.opened })
            var ok = findChild(h, "okBtn"), back = findChild(h, "backBtn")
            compare(ok.text, "Далее")
            verify(!back.visible)
            compare(ok.x, (h.availableWidth - ok.width) / 2)
            mouseClick(ok)
            compare(h.currIndex, 2)
            verify(back.visible)
            verify(String(findChild(h, "picture").source).indexOf("hint_2.svg") > 0)
            mouseClick(back)
            compare(h.currIndex, 1)
            verify(!back.visible)
            mouseClick(ok); mouseClick(ok)
            compare(h.currIndex, 3)
            compare(ok.text, "Закрыть")
            mouseClick(ok)
            compare(accepted, 1)
            tryCompare(tc, "destroyedCount", 1)
        }

        function test_hint_pager_escape_and_empty_data() {
            return [
                { tag: "escape", count: 3, escape: true, accepted: 0 },
                { tag: "empty series", count: 0, escape: false, accepted: 1 }
            ]
        }
        function test_hint_pager_escape_and_empty(d) {
            var h = hintComp.createObject(tc, { hintsCount: d.count })
            var accepted = 0
            h.onAccepted.connect(function() { accepted++ })
            tryVerify(function() { return h.opened })
            if (d.escape) {
                keyClick(Qt.Key_Escape)
            } else {
                compare(findChild(h, "okBtn").text, "Закрыть")
                compare(h.pictureSource, "")
                mouseClick(findChild(h, "okBtn"))
            }
            compare(accepted, d.accepted)
            tryCompare(tc, "destroyedCount", 1)
        }
    }
}
