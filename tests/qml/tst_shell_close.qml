import QtQuick
import QtTest
import VESKO 1.0
import "shellprefs.js" as ShellPrefs

// The close guard: pending settings changes keep the window open until the
// user applies or discards them.
TestCase {
    id: tc
    name: "ShellCloseGuard"
    when: windowShown

    property var window: null
    property int quits: 0

    function init() {
        failOnWarning(/./)
        quits = 0
        AppSettings.lastDeviceIdSelected = 0
        AppSettings.deviceSelectorStartupShowCount = 50
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        window.quitFunction = function() { tc.quits++ }
        window.requestActivate()
        tryVerify(function() { return window.active })
    }
    function cleanup() {
        if (window) {
            window.kernel.veskoStatus = 0
            DevSettings.dash.hasChanges = false
            DevSettings.pdm.hasChanges = false
            window.destroy()
        }
        window = null
        wait(0)
    }

    function guardBox() {
        return findChild(window.contentItem, "messageBox")
    }

    function test_guard_data() {
        return [
            { tag: "no changes", dash: false, pdm: false, status: 0, answer: "", closes: true, quits: 0, pending: false },
            { tag: "dash, apply offline", dash: true, pdm: false, status: 0, answer: "ok", closes: false, quits: 1, pending: false },
            { tag: "pdm, apply offline", dash: false, pdm: true, status: 0, answer: "ok", closes: false, quits: 1, pending: false },
            { tag: "both, apply online", dash: true, pdm: true, status: 1, answer: "ok", closes: false, quits: 0, pending: false },
            { tag: "discard", dash: true, pdm: true, status: 0, answer: "cancel", closes: false, quits: 1, pending: true },
            { tag: "escape", dash: true, pdm: false, status: 0, answer: "escape", closes: false, quits: 0, pending: true },
            { tag: "corner close", dash: false, pdm: true, status: 1, answer: "corner", closes: false, quits: 0, pending: true }
        ]
    }

    function test_guard(d) {
        window.kernel.veskoStatus = d.status
        DevSettings.dash.hasChanges = d.dash
        DevSettings.pdm.hasChanges = d.pdm
        window.close()
        if (d.closes) {
            compare(window.visible, false, "the window closes at once")
            verify(!guardBox())
            compare(quits, 0)
            return
        }
        compare(window.visible, true, "the close is refused")
        var box = guardBox()
        verify(box, "the guard asks")
        compare(box.dialogTitle, "Внимание")
        compare(box.dialogText, "У вас есть не сохраненные изменения\nПрименить?")
        compare(box.acceptBtnText, "Применить")
        compare(box.cancelBtnText, "Нет, Удалить")
        compare(box.cancelBtnColor, "#975a5a")
        tryVerify(function() { return box.opened })
        wait(20)
        switch (d.answer) {
        case "ok": mouseClick(findChild(box.contentItem, "okBtn")); break
        case "cancel": mouseClick(findChild(box.contentItem, "cancelBtn")); break
        case "escape": keyClick(Qt.Key_Escape); break
        case "corner": mouseClick(findChild(box.contentItem, "cornerCloseIcon")); break
        }
        tryVerify(function() { return !guardBox() }, 2000, "the box goes")
        compare(quits, d.quits)
        compare(window.visible, true)
        // applying is the kernel's (it clears the flags); the other answers keep them
        if (d.answer !== "ok")
            compare(DevSettings.dash.hasChanges || DevSettings.pdm.hasChanges, d.pending)
    }

    function cleanupTestCase() {
        wait(50)
        ShellPrefs.reset(AppSettings)
    }
}
