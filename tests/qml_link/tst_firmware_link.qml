import QtQuick
import QtTest
import QtQuick.Controls
import VESKO 1.0
import VeskoTest 1.0
import "Notices.js" as Notices

// The firmware page against the loopback update server and the device
// emulator: a good file downloads and installs, a file whose digest does not
// match its name is dropped, and an answer the kernel does not accept does not
// leave the page covered.
TestCase {
    id: tc
    name: "FirmwareLink"
    when: windowShown

    property var window: null
    property var stack: null
    property var page: null
    property var notices: []
    readonly property var kernel: window ? window.kernel : null

    // an image of whole ASCII lines, so that its digest can be taken from text
    readonly property string imageText: {
        var t = ""
        for (var i = 0; i < 40; ++i)
            t += "firmware image line " + (1000 + i) + "\n"
        return t
    }
    readonly property string goodName: "firmware_S1.20_1_2026-02-01_" + Qt.md5(imageText).toUpperCase() + "_ok.bin"
    readonly property string badName: "firmware_B1.21_1_2026-02-02_00000000000000000000000000000000_bad.bin"

    Connections {
        target: tc.kernel
        function onShowInfoMessage(text) { tc.notices = tc.notices.concat([text]) }
    }

    function bytes(text) {
        var b = new Uint8Array(text.length)
        for (var i = 0; i < text.length; ++i)
            b[i] = text.charCodeAt(i)
        return b.buffer
    }

    function initTestCase() {
        verify(LinkTest.startHttp() > 0)
        verify(LinkTest.httpControl("/__file/stable/" + goodName, bytes(imageText)))
        verify(LinkTest.httpControl("/__file/beta/" + badName, bytes(imageText)))
        verify(LinkTest.httpControl("/__set/list", bytes("firmwareFileList " + goodName + " " + badName)))
        verify(LinkTest.start(["--mode", "dash"]))
        AppSettings.lastDeviceIdSelected = VeskoEnums.Device_Vesko7
        AppSettings.deviceSelectorStartupShowCount = 50
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        window.width = 1280
        window.height = 800
        tryCompare(kernel, "veskoStatus", VeskoEnums.VeskoOnline, 10000)
        var sync = null
        tryVerify(function() { sync = findChild(window.contentItem, "SyncDialog"); return sync !== null }, 5000)
        sync.destroyBasicDialog()
        tryVerify(function() { return findChild(window.contentItem, "SyncDialog") === null })
        tryCompare(kernel, "isServerOnline", true, 5000)
        tryVerify(function() { return !window.isBusyOnScreen }, 8000)
        mouseClick(findChild(window.contentItem, "mainMenu").settingsButton)
        tryVerify(function() { stack = findChild(window.contentItem, "settingsStack"); return stack !== null })
        tryCompare(stack, "busy", false)
    }
    function cleanupTestCase() {
        if (window)
            window.destroy()
        LinkTest.stop()
    }

    function openPage() {
        Notices.closeAll(tc, window) // kernel notices stay 30 s over the page
        if (page)
            stack.pop(null, StackView.Immediate)
        page = stack.push(stack.pages.updates, { parentDevice: VeskoEnums.Device_Vesko7 })
        tryCompare(stack, "busy", false)
        tryCompare(page, "isLoading", false, 8000)
        return page
    }
    function row(name) {
        var r = null
        tryVerify(function() { r = findChild(page, "firmware_" + name); return r !== null }, 5000, name)
        return r
    }

    function test_1_listNewestFirst() {
        openPage()
        var list = findChild(page, "listOfUpdates")
        compare(list.count, 2)
        compare(list.model.get(0).fileName, badName)
        compare(list.model.get(1).fileName, goodName)
        compare(findChild(row(badName), "marker").text, "Бета")
        compare(findChild(page, "updateDescriptionLabel").getText(0, 100).indexOf("История изменений") >= 0, true)
    }

    function test_2_badDigestIsDropped() {
        openPage()
        notices = []
        mouseClick(findChild(row(badName), "downloadButton"))
        verify(page.isLoading)
        tryCompare(page, "isLoading", false, 10000)
        var button = findChild(row(badName), "downloadButton")
        compare(button.text, "Загрузить")
        verify(!findChild(row(badName), "flashButton").visible)
        compare(notices, ["Файл прошивки поврежден при загрузке (контрольная сумма не совпадает)\n\nпопробуйте загрузить его еще раз"])
    }

    function test_3_goodFileDownloadsThenInstalls() {
        openPage()
        notices = []
        var goodRow = row(goodName)
        tryVerify(function() { return !window.isBusyOnScreen }, 20000, "the busy notice goes")
        mouseClick(findChild(goodRow, "downloadButton"))
        tryVerify(function() { return notices.indexOf("Файл успешно сохранен и готов к установке") >= 0 }, 10000,
                  notices.join("|"))
        tryVerify(function() { return findChild(row(goodName), "downloadButton").text === "Загружено" }, 8000)
        tryCompare(page, "isLoading", false, 8000)
        // the kernel's rebuilds of its list update the rows in place: the list
        // keeps its place and a press in between lands on a row that stays
        verify(row(goodName) === goodRow)
        var flash = findChild(row(goodName), "flashButton")
        compare(flash.text, "Установить")
        verify(findChild(row(goodName), "deleteButton").visible)

        Notices.closeAll(tc, window)
        mouseClick(flash)
        var box = null
        tryVerify(function() { box = findChild(window.contentItem, "messageBox"); return box !== null })
        verify(box.dialogText.indexOf("не отключайте питание") > 0)
        var prepares = LinkTest.frames(VeskoEnums.CommandMessage, VeskoEnums.PrepareToFlash).length
        box.acceptClicked()
        tryVerify(function() {
            return LinkTest.frames(VeskoEnums.CommandMessage, VeskoEnums.PrepareToFlash).length === prepares + 1
        }, 8000)
        compare(LinkTest.frames(VeskoEnums.CommandMessage, VeskoEnums.PrepareToFlash)[prepares].parameter,
                imageText.length)
        tryVerify(function() { return notices.indexOf("Обновление успешно установлено!") >= 0 }, 30000,
                  notices.join("|"))
        tryCompare(page, "isLoading", false, 10000)
    }

    function test_4_unacceptedAnswerEndsTheBusyState() {
        tryCompare(kernel, "isServerOnline", true, 10000)
        verify(LinkTest.httpControl("/__set/list", bytes("maintenance")))
        verify(LinkTest.httpControl("/__set/history", bytes("maintenance")))
        verify(LinkTest.httpControl("/__set/pdmHistory", bytes("maintenance")))
        if (page)
            stack.pop(null, StackView.Immediate)
        page = stack.push(stack.pages.updates, { parentDevice: VeskoEnums.Device_Vesko7 })
        verify(page.isLoading, "waits for the server")
        tryCompare(stack, "busy", false)
        tryCompare(page, "isLoading", false, 8000)
    }
}
