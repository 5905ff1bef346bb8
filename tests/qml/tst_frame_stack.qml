import QtQuick
import QtQuick.Controls.Basic
import QtTest
import VESKO 1.0

// Pages of the settings stack: closing a page takes exactly that page off.
StandInWindow {
    id: win
    // the stack pages reach by name
    property var settingsStackView: null

    TestCase {
        id: tc
        name: "FrameStack"
        when: windowShown
        width: 1280
        height: 800
        visible: true

        property int stackDestroyed: 0

        Component {
            id: stackComp
            StackView {
                width: tc.width
                height: tc.height
                Component.onDestruction: tc.stackDestroyed++
            }
        }
        Component {
            id: pageComp
            BasicDialog {
                fullScreen: true
                property string tag: ""
                Component.onCompleted: dialogTitle.text = tag
            }
        }

        function initTestCase() { AppStyle.appWindowWidth = 1280 }
        function init() {
            failOnWarning(/./)
            stackDestroyed = 0
            settingsStackView = stackComp.createObject(tc)
        }
        function cleanup() {
            if (settingsStackView && stackDestroyed === 0)
                settingsStackView.destroy()
            settingsStackView = null
            isPdmSettingsOnScreen = false
            DevSettings.pdm = null
        }

        function push(tags) {
            var pages = []
            for (var i = 0; i < tags.length; ++i) {
                pages.push(settingsStackView.push(pageComp, { tag: tags[i] }, StackView.Immediate))
                tryCompare(pages[i], "opacity", 1)
            }
            return pages
        }
        function topTags() {
            var tags = []
            for (var i = 0; i < settingsStackView.depth; ++i)
                tags.push(settingsStackView.get(i).tag)
            return tags
        }

        function test_page_is_not_modal() {
            var pages = push(["A"])
            verify(!pages[0].isModal)
            verify(pages[0].header.visible)
            compare(pages[0].backgroundItem.height, 800 - 70)
        }

        function test_close_top_page_data() {
            return [
                { tag: "back button", how: "back" },
                { tag: "escape", how: "escape" },
                { tag: "page call", how: "call" },
                { tag: "cancel button", how: "cancel" },
                { tag: "save button", how: "save" }
            ]
        }
        function test_close_top_page(d) {
            var pages = push(["A", "B", "C"])
            var c = pages[2]
            c.showDialogButtons = true
            if (d.how === "back")
                mouseClick(c.header.backButton)
            else if (d.how === "escape")
                keyClick(Qt.Key_Escape)
            else if (d.how === "cancel")
                mouseClick(c.cancelButton)
            else if (d.how === "save")
                mouseClick(c.saveButton)
            else
                c.destroyBasicDialog()
            tryCompare(settingsStackView, "depth", 2)
            compare(topTags(), ["A", "B"])
            compare(stackDestroyed, 0)
        }

        // a page below the top one goes together with what lies above it, and
        // never a page that did not ask to close
        function test_close_page_below_top() {
            var pages = push(["A", "B", "C"])
            pages[1].destroyBasicDialog()
            tryCompare(settingsStackView, "depth", 1)
            compare(topTags(), ["A"])
        }

        function test_close_last_page_destroys_stack() {
            var pages = push(["A"])
            mouseClick(pages[0].header.backButton)
            tryCompare(tc, "stackDestroyed", 1)
        }

        function test_frame_outside_stack_leaves_it_alone() {
            push(["A", "B"])
            var outside = pageComp.createObject(tc, { tag: "X", isModal: false })
            tryCompare(outside, "opacity", 1)
            outside.destroyBasicDialog()
            wait(400)
            compare(topTags(), ["A", "B"])
        }

        function test_header_parts() {
            var page = push(["Очень длинный заголовок страницы настроек"])[0]
            page.extraButton = "refresh"
            verify(page.extraButtonRight.visible)
            compare(page.applyButtonRight.anchors.rightMargin, 70 + 2)
            page.extraButton = ""
            compare(page.applyButtonRight.anchors.rightMargin, 0)
            compare(findChild(page, "headerTitleText").font.pixelSize, 28)
            compare(findChild(page, "headerTitleText").x, 168)
            page.applyButtonRight.visible = true
            page.applyButtonRight.enabled = false
            compare(page.applyButtonRight.background.color, Qt.color("gray"))
        }

        function test_pdm_counter() {
            DevSettings.pdm = win.kernel.currentPdmSettings
            DevSettings.pdm.activePdmFunctions = 12
            isPdmSettingsOnScreen = true
            var page = push(["PDM"])[0]
            var counter = findChild(page, "activePdmFunctionsLbl")
            verify(counter.visible)
            compare(counter.text, "использовано операций 12 / 200")
            page.applyButtonRight.visible = true
            verify(!counter.visible)
        }

        function test_custom_back_hook() {
            var page = createTemporaryQmlObject(
                "import VESKO 1.0; BasicDialog { fullScreen: true; property int hookCalls: 0; "
                + "customBackButtonFunction: true; function customBackButtonAction() { hookCalls++ } }", tc)
            mouseClick(page.header.backButton)
            compare(page.hookCalls, 1)
            verify(page.enabled)
        }
    }
}
