import QtQuick
import QtTest
import VESKO 1.0
import "shellprefs.js" as ShellPrefs

// The settings page stack: the root page by device, every page id, push and
// pop, and the Back key.
TestCase {
    id: tc
    name: "ShellStack"
    when: windowShown

    property var window: null

    function init() { failOnWarning(/./) }
    function cleanup() {
        var stack = window ? findChild(window.contentItem, "settingsStack") : null
        if (stack)
            stack.destroy()
        if (window)
            window.destroy()
        window = null
        wait(0)
    }

    function openStack(device) {
        AppSettings.lastDeviceIdSelected = device
        AppSettings.deviceSelectorStartupShowCount = 50
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        var menu = findChild(window.contentItem, "mainMenu")
        mouseClick(menu.settingsButton)
        var stack = findChild(window.contentItem, "settingsStack")
        verify(stack, "the settings button opens the stack")
        return stack
    }

    function test_rootPage_data() {
        return [
            { tag: "dash", device: 0, root: "BasicSettingsDialog", pdmFlag: false },
            { tag: "pdm", device: 4, root: "PdmSettingsDialog", pdmFlag: true }
        ]
    }
    function test_rootPage(d) {
        var stack = openStack(d.device)
        compare(stack.depth, 1)
        compare(stack.currentItem.objectName, d.root)
        compare(window.isPdmSettingsOnScreen, d.pdmFlag)
        verify(stack.currentItem.fullScreen)
        tryCompare(stack, "width", window.width)
    }

    // every page id pushes its page, with the properties its callers pass
    function test_everyPage_data() {
        return [
            { tag: "mainSettings", page: "BasicSettingsDialog" },
            { tag: "listOfSensorsByInputSource", page: "SensorsByInputType", props: { setEcu: true } },
            { tag: "moduleDigitalInputsDialog", page: "ButtonsSetupDialog" },
            { tag: "outputPortConfig", page: "OutputPortConfigDialog" },
            { tag: "customAnalogSensors", page: "CustomAnalogSensorDialog" },
            { tag: "userCustomSensorDialog", page: "UserCustomSensorDialog" },
            { tag: "wifiDialog", page: "Wifi", props: { parentDevice: 4 } },
            { tag: "updates", page: "Update", props: { parentDevice: 0 } },
            { tag: "gpsModuleSettings", page: "GpsModuleSettings" },
            { tag: "allSensorsConfigDialog", page: "AllSensorsConfigDialog" },
            { tag: "lampsConfigDialog", page: "LampsConfigDialog" },
            { tag: "gearDigitalInputsDialog", page: "GearDigitalInputsDialog" },
            { tag: "pdmSettings", page: "PdmSettingsDialog" },
            { tag: "pdmInputsSettings", page: "PdmInputsSettingsDialog" },
            { tag: "pdmOutputsList", page: "PdmOutputsListDialog" },
            { tag: "pdmOutputSettingsDialog", page: "PdmOutputSettingsDialog", props: { currOutput: 3 } },
            { tag: "pdmRealtimeView", page: "PdmRealtimeDataDialog" },
            { tag: "keypadSettinsDialog", page: "KeypadSettingsDialog", props: { parentDev: 0 } },
            { tag: "keypadButtonsSettingsDialog", page: "KeypadButtonsSettingsDialog",
              props: { keypadIndex: 1, isDash: true, isCanControlLeds: false } },
            { tag: "keypadTicInputsDialog", page: "KeypadTicInputsDialog", props: { keypadIndex: 3 } },
            { tag: "globalFunctionsAndCountersDialog", page: "GlobalFunctionsAndCountersDialog" },
            { tag: "globalFunctionDialog", page: "GlobalFunctionDialog", props: { parentFuncId: 12 } },
            { tag: "canInputMessagesDialog", page: "CanInputMessagesDialog", props: { parentDev: 0 } },
            { tag: "canDigitalInputsDialog", page: "CanDigitalInputsDialog", props: { parentDev: 4 } },
            { tag: "canAnalogInputsDialog", page: "CanAnalogInputsDialog", props: { parentDev: 4 } },
            { tag: "canOutputMessagesDialog", page: "CanOutputMessagesDialog", props: { parentDev: 0 } },
            { tag: "canOutputDataDialog", page: "CanOutputDataDialog",
              props: { parentMessage: 0, customCanSettings: null, parentDev: 4 } },
            { tag: "actionsConfigDialog", page: "ActionsConfigDialog" }
        ]
    }
    function test_everyPage(d) {
        var stack = openStack(0)
        compare(Object.keys(stack.pages).length, 28)
        var page = d.props ? stack.push(stack.pages[d.tag], d.props) : stack.push(stack.pages[d.tag])
        verify(page)
        compare(stack.depth, 2)
        compare(stack.currentItem, page)
        compare(page.objectName, d.page)
        verify(page.fullScreen)
        verify(page.dialogTitle.text !== "")
        for (var key in d.props)
            compare(page[key], d.props[key], key)
        // closing the page through its frame returns to the root page
        page.destroyBasicDialog()
        tryCompare(stack, "depth", 1)
        compare(stack.currentItem.objectName, "BasicSettingsDialog")
    }

    function test_pdmMenuFromTheDashMenu() {
        var stack = openStack(0)
        compare(window.isPdmSettingsOnScreen, false)
        var pdm = stack.push(stack.pages.pdmSettings)
        tryCompare(window, "isPdmSettingsOnScreen", true)
        pdm.destroyBasicDialog()
        tryCompare(stack, "depth", 1)
        tryCompare(window, "isPdmSettingsOnScreen", false)
    }

    // Back reaches the stack while the page is busy: it pops, then ends the stack
    function test_backKey() {
        var stack = openStack(0)
        window.requestActivate()
        tryVerify(function() { return window.active })
        var page = stack.push(stack.pages.wifiDialog)
        page.isLoading = true
        page.forceActiveFocus()
        keyClick(Qt.Key_Back)
        compare(stack.depth, 1)
        compare(stack.currentItem.objectName, "BasicSettingsDialog")
        stack.currentItem.isLoading = true
        stack.currentItem.forceActiveFocus()
        var closed = false
        stack.Component.destruction.connect(function() { closed = true })
        keyClick(Qt.Key_Back)
        tryVerify(function() { return closed })
        verify(!findChild(window.contentItem, "settingsStack"))
    }

    // the root page's own close ends the stack and shows the home screen again
    function test_rootPageCloseEndsTheStack() {
        var stack = openStack(4)
        var closed = false
        stack.Component.destruction.connect(function() { closed = true })
        stack.currentItem.destroyBasicDialog()
        tryVerify(function() { return closed })
        compare(window.isPdmSettingsOnScreen, false)
    }

    function cleanupTestCase() {
        wait(50)
        ShellPrefs.reset(AppSettings)
    }
}
