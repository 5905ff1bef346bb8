import QtQuick
import QtTest
import VESKO 1.0
import VeskoTest 1.0
import "Notices.js" as Notices

// The settings password against a PDM that has one: the PDM refuses its settings
// and the window asks for the password; a wrong one goes out on the settings
// request alone and changes nothing here; the right one brings the PDM's settings.
TestCase {
    id: tc
    name: "PdmPassword"
    when: windowShown

    property var window: null
    readonly property var kernel: window ? window.kernel : null
    readonly property var pdm: DevSettings.pdm

    function initTestCase() {
        // the PDM's block: zeros but what the program would reset at its next apply,
        // and its password
        var block = new Uint8Array(LinkTest.tidyPdmBlock(new ArrayBuffer(40960)))
        var digest = LinkTest.sha512Hex("garage_7")
        block[19] |= 0x80
        for (var i = 0; i < 64; ++i)
            block[20 + i] = parseInt(digest.substr(2 * i, 2), 16)
        verify(LinkTest.start(["--mode", "pdm", "--block", LinkTest.writeBlock(LinkTest.sealedPdmBlock(block.buffer))]))
        AppSettings.lastDeviceIdSelected = VeskoEnums.Device_Ostrel
        AppSettings.deviceSelectorStartupShowCount = 50
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        tryCompare(kernel, "veskoStatus", VeskoEnums.VeskoOnline, 10000)
        var sync = null
        tryVerify(function() { sync = findChild(window.contentItem, "SyncDialog"); return sync !== null }, 5000)
        sync.destroyBasicDialog()
        tryVerify(function() { return findChild(window.contentItem, "SyncDialog") === null })
    }
    function cleanupTestCase() {
        if (window)
            window.destroy()
        LinkTest.stop()
    }

    function requests() {
        return LinkTest.frames(VeskoEnums.CommandMessage, VeskoEnums.GetSettings)
    }
    function passwordDialog() {
        var d = null
        tryVerify(function() { d = findChild(window.contentItem, "PdmPasswordSettingsDialog"); return d !== null }, 5000)
        tryCompare(d, "opacity", 1)
        return d
    }
    function confirm(dialog, password) {
        var field = findChild(dialog, "passwordField")
        field.text = password
        verify(dialog.saveButton.enabled)
        mouseClick(dialog.saveButton)
        tryVerify(function() { return findChild(window.contentItem, "PdmPasswordSettingsDialog") === null }, 3000)
    }

    function test_refusedWrongRight() {
        var zeros = "00".repeat(64)
        // the settings request, as the sync overlay's download sends it
        kernel.sendToVeskoQueue(VeskoEnums.CommandMessage, VeskoEnums.GetSettings, 0)
        wait(3000)
        var dialog = passwordDialog()
        compare(dialog.isSetPassword, false)
        compare(requests().length, 1)
        compare(requests()[0].digest, zeros)
        compare(findChild(dialog, "password2Field").visible, false)

        // a wrong one: tried on one request, refused, and nothing kept or offered to apply
        confirm(dialog, "garage_8")
        tryVerify(function() { return requests().length === 2 }, 5000)
        compare(requests()[1].digest, LinkTest.sha512Hex("garage_8"))
        dialog = passwordDialog()
        compare(dialog.isSetPassword, false)
        compare(pdm.otherHasChanges, false)
        compare(pdm.hasChanges, false)
        compare(pdm.other.isPasswordProtectionSet, false)
        compare(LinkTest.frames(VeskoEnums.FlashData, VeskoEnums.PdmCommonSettings).length, 0)

        // the right one brings the PDM's settings with its password
        var downloaded = 0
        var counter = function() { downloaded++ }
        kernel.newConfigDownloadedFromVesko.connect(counter)
        confirm(dialog, "garage_7")
        tryVerify(function() { return downloaded === 1 }, 5000, "the PDM's settings arrive")
        kernel.newConfigDownloadedFromVesko.disconnect(counter)
        compare(requests()[2].digest, LinkTest.sha512Hex("garage_7"))
        compare(pdm.other.isPasswordProtectionSet, true)
        compare(pdm.hasChanges, false)
        compare(findChild(window.contentItem, "PdmPasswordSettingsDialog"), null)

        // the menu says so, and its password row opens the sync overlay now
        mouseClick(findChild(window.contentItem, "mainMenu").settingsButton)
        var stack = findChild(window.contentItem, "settingsStack")
        tryCompare(stack, "busy", false)
        var row = null
        tryVerify(function() { row = findChild(stack.currentItem, "menuRow" + VeskoEnums.PdmSettings_Password); return row !== null })
        compare(findChild(row, "menuItemTitle").text, "Парольная защита настроек уже установлена")
        stack.destroy()
    }

    // A refusal that says the password is unknown turns to the reset: with the
    // PDM linked it gets its factory settings, and the password is gone.
    function test_resetInPasswordMode() {
        Notices.closeAll(tc, window)
        LinkTest.control("send cmd " + VeskoEnums.SettingsPasswordBad + " 1")
        var sync = null
        tryVerify(function() { sync = findChild(window.contentItem, "SyncDialog"); return sync !== null }, 5000)
        tryCompare(sync, "extra", true)
        tryCompare(sync, "opacity", 1)
        compare(findChild(sync, "localButton").contentItem.text, "Сбросить настройки \nк стандартным")
        mouseClick(findChild(sync, "localButton"))
        var confirm = null
        tryVerify(function() { confirm = findChild(window.contentItem, "syncConfirm"); return confirm !== null })
        compare(confirm.dialogText, "Ваши настройки на устройстве OSTREL будут удалены и применены заводские")
        tryVerify(function() { return !confirm.delayRunning }, 4000)
        confirm.acceptClicked()
        tryVerify(function() { return LinkTest.frames(VeskoEnums.FlashData, VeskoEnums.PdmDEFAULTCommonSettings).length === 1 },
                  5000)
        compare(LinkTest.frames(VeskoEnums.FlashData, VeskoEnums.PdmCommonSettings).length, 0)
        compare(pdm.other.isPasswordProtectionSet, false)
        sync.destroyBasicDialog()
    }
}
