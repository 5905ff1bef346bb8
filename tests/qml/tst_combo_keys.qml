import QtQuick
import QtTest
import VESKO 1.0
import VeskoTest 1.0
import "shellprefs.js" as ShellPrefs
import "../../qml/utils/ComboKeys.js" as ComboKeys

// The keys of a drop-down list opened from the keyboard, on the pages that hold
// each kind of list: the shared list (the PDM's CAN speed), the pin list of a
// sensor (the fuel pressure's analog pin) and a list with a row that cannot be
// chosen (a PDM input's mode). Every key press runs under a watchdog: a key
// whose handler does not return fails the run in seconds, naming the key.
TestCase {
    id: tc
    name: "ComboKeys"
    when: windowShown

    property var window: null
    property var stack: null

    function cleanup() {
        if (DevSettings.dash)
            DevSettings.dash.reloadFromStruct()
        if (stack)
            stack.destroy()
        if (window)
            window.destroy()
        window = null
        stack = null
        wait(0)
    }
    function cleanupTestCase() {
        wait(50)
        ShellPrefs.reset(AppSettings)
    }

    // ---- the rule ----

    ListModel {
        id: modes
        ListElement { text: "не используется"; disabled: false }
        ListElement { text: "Подтяжка к питанию"; disabled: false }
        ListElement { text: "Аналоговый вход"; disabled: true }
        ListElement { text: "Подтяжка к 0 В"; disabled: false }
        ListElement { text: "Прочее"; disabled: true }
    }
    function rows(model) {
        return {
            count: model.count,
            text: function(i) { return model.get(i).text },
            disabled: function(i) { return model.get(i).disabled === true }
        }
    }

    function test_target_data() {
        return [
            { tag: "down passes a disabled row", key: Qt.Key_Down, from: 1, to: 3 },
            { tag: "up passes it back", key: Qt.Key_Up, from: 3, to: 1 },
            { tag: "down from the last choosable row: none", key: Qt.Key_Down, from: 3, to: -1 },
            { tag: "up from the first row: none", key: Qt.Key_Up, from: 0, to: -1 },
            { tag: "down with no row yet takes the first", key: Qt.Key_Down, from: -1, to: 0 },
            { tag: "up with no row yet: none", key: Qt.Key_Up, from: -1, to: -1 },
            { tag: "up from past the end", key: Qt.Key_Up, from: 9, to: 3 },
            { tag: "home", key: Qt.Key_Home, from: 3, to: 0 },
            { tag: "end passes a disabled last row", key: Qt.Key_End, from: 0, to: 3 },
            { tag: "a letter, either case", key: 0, text: "п", from: 0, to: 1 },
            { tag: "the same letter again", key: 0, text: "П", from: 1, to: 3 },
            { tag: "the letter round the list", key: 0, text: "п", from: 3, to: 1 },
            { tag: "a letter of a disabled row only", key: 0, text: "а", from: 0, to: -1 },
            { tag: "a letter of no row", key: 0, text: "z", from: 0, to: -1 },
            { tag: "a letter from no row", key: 0, text: "н", from: -1, to: 0 }
        ]
    }
    function test_target(d) {
        compare(ComboKeys.target(d.key, d.text || "", d.from, rows(modes)), d.to)
    }

    function test_target_empty_list_data() {
        return [
            { tag: "down", key: Qt.Key_Down },
            { tag: "up", key: Qt.Key_Up },
            { tag: "home", key: Qt.Key_Home },
            { tag: "end", key: Qt.Key_End },
            { tag: "letter", key: 0, text: "a" }
        ]
    }
    function test_target_empty_list(d) {
        var none = { count: 0, text: function() { return "" }, disabled: function() { return false } }
        compare(ComboKeys.target(d.key, d.text || "", -1, none), -1)
    }

    function test_action_data() {
        return [
            { tag: "enter opens", key: Qt.Key_Return, open: false, action: "open" },
            { tag: "keypad enter opens", key: Qt.Key_Enter, open: false, action: "open" },
            { tag: "space opens", key: Qt.Key_Space, text: " ", open: false, action: "open" },
            { tag: "enter chooses on the open list", key: Qt.Key_Return, open: true, action: "choose" },
            { tag: "space chooses on the open list", key: Qt.Key_Space, text: " ", open: true, action: "choose" },
            { tag: "escape closes the open list", key: Qt.Key_Escape, text: "\u001b", open: true, action: "close" },
            { tag: "back closes the open list", key: Qt.Key_Back, open: true, action: "close" },
            { tag: "escape on a closed list is the frame's", key: Qt.Key_Escape, text: "\u001b", open: false, action: "" },
            { tag: "tab is the frame's", key: Qt.Key_Tab, text: "\t", open: true, action: "" },
            { tag: "down steps", key: Qt.Key_Down, open: true, action: "step" },
            { tag: "end steps a closed list", key: Qt.Key_End, open: false, action: "step" },
            { tag: "a letter steps", key: Qt.Key_A, text: "a", open: true, action: "step" },
            { tag: "a cyrillic letter steps", key: 0, text: "ж", open: false, action: "step" },
            { tag: "ctrl+a is no letter", key: Qt.Key_A, text: "a", mods: Qt.ControlModifier, open: true, action: "" },
            { tag: "delete is no letter", key: Qt.Key_Delete, text: "\u007f", open: true, action: "" },
            { tag: "page down is not the list's", key: Qt.Key_PageDown, open: true, action: "" }
        ]
    }
    function test_action(d) {
        compare(ComboKeys.action(d.key, d.text || "", d.mods || Qt.NoModifier, d.open), d.action)
    }

    // ---- the lists on their pages ----

    function openWindow(device) {
        AppSettings.lastDeviceIdSelected = device
        AppSettings.deviceSelectorStartupShowCount = 50
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        if (device === VeskoEnums.Device_Ostrel)
            window.kernel.loadDefaultPdmSettings(false)
        else
            DevSettings.dash.commonSettings.isRu = 1
        mouseClick(findChild(window.contentItem, "mainMenu").settingsButton)
        stack = findChild(window.contentItem, "settingsStack")
        verify(stack)
        tryVerify(function() { return !stack.busy && stack.currentItem.opacity === 1 }, 5000)
    }
    function push(pageId) {
        var page = stack.push(stack.pages[pageId])
        verify(page)
        tryVerify(function() { return !stack.busy && page.opacity === 1 }, 5000)
        if (page.rowsLeft !== undefined)
            tryCompare(page, "rowsLeft", 0, 10000)
        return page
    }
    function found(parent, name) {
        var item = null
        tryVerify(function() { item = findChild(parent, name); return item !== null }, 10000, name)
        return item
    }

    // The combo of a kind on its page, enabled, its choice the row `from`.
    function comboOf(kind, from) {
        var combo = null
        if (kind === "shared") {
            openWindow(VeskoEnums.Device_Ostrel)
            combo = found(stack.currentItem, "canBusSpeedCombo")
        } else if (kind === "pin") {
            openWindow(VeskoEnums.Device_Vesko7)
            DevSettings.dash.sensors[4].inputDataSource = VeskoEnums.InputSourceAnalog
            DevSettings.dash.sensors[4].inputSourceIndex = 1
            DevSettings.dash.sensors[4].analogTableID = 13
            var page = push("allSensorsConfigDialog")
            var row = found(page, "row_4")
            combo = row.channelInComboBox
        } else {
            openWindow(VeskoEnums.Device_Ostrel)
            var inputs = push("pdmInputsSettings")
            var list = found(inputs, "listOfInputs")
            tryVerify(function() { return list.itemAtIndex(0) !== null }, 10000)
            combo = found(list.itemAtIndex(0), "inputConfigCombo")
        }
        tryVerify(function() { return combo.enabled && combo.visible }, 5000, kind + " list ready")
        combo.currentIndex = from
        combo.forceActiveFocus(Qt.TabFocusReason)
        verify(combo.activeFocus)
        return combo
    }

    // one key, under the watchdog
    function press(key, what) {
        StepWatchdog.start(what, 5000)
        keyClick(key)
        verify(StepWatchdog.finish(), what + " did not return")
    }
    function keyName(key) {
        switch (key) {
        case Qt.Key_Return: return "Enter"
        case Qt.Key_Space: return "Space"
        case Qt.Key_Escape: return "Escape"
        case Qt.Key_Up: return "Up"
        case Qt.Key_Down: return "Down"
        case Qt.Key_Home: return "Home"
        case Qt.Key_End: return "End"
        default: return "\"" + key + "\""
        }
    }

    // Each list opened by Enter and by Space; the keys move the light on the
    // open list and nothing is chosen while it is open; Enter then takes the
    // lit row as a click does (the list closes, the row is chosen, once).
    // shared: 125 kbps, 250 kbps, 500 kbps, 1 Mbit; pin: the analog pins, all
    // choosable (lit: -1 is the last); modes: the analog mode cannot be chosen.
    function test_openListKeys_data() {
        var cases = [
            { kind: "shared", name: "down", from: 1, keys: [Qt.Key_Down], lit: 2 },
            { kind: "shared", name: "up", from: 1, keys: [Qt.Key_Up], lit: 0 },
            { kind: "shared", name: "down at the end stays", from: 3, keys: [Qt.Key_Down], lit: 3 },
            { kind: "shared", name: "up at the top stays", from: 0, keys: [Qt.Key_Up], lit: 0 },
            { kind: "shared", name: "end", from: 0, keys: [Qt.Key_End], lit: 3 },
            { kind: "shared", name: "home", from: 3, keys: [Qt.Key_Home], lit: 0 },
            { kind: "shared", name: "a digit", from: 0, keys: ["5"], lit: 2 },
            { kind: "shared", name: "the digit again, round the list", from: 0, keys: ["1", "1"], lit: 0 },
            { kind: "shared", name: "several keys", from: 0, keys: [Qt.Key_End, Qt.Key_Up, Qt.Key_Up, Qt.Key_Down], lit: 2 },
            { kind: "pin", name: "down", from: 1, keys: [Qt.Key_Down], lit: 2 },
            { kind: "pin", name: "up", from: 1, keys: [Qt.Key_Up], lit: 0 },
            { kind: "pin", name: "end", from: 0, keys: [Qt.Key_End], lit: -1 },
            { kind: "pin", name: "home", from: 2, keys: [Qt.Key_Home], lit: 0 },
            { kind: "pin", name: "a letter of no pin", from: 1, keys: ["z"], lit: 1 },
            { kind: "pin", name: "end then up", from: 0, keys: [Qt.Key_End, Qt.Key_Up], lit: -2 },
            { kind: "modes", name: "down passes the analog mode", from: 1, keys: [Qt.Key_Down], lit: 3 },
            { kind: "modes", name: "up passes it back", from: 3, keys: [Qt.Key_Up], lit: 1 },
            { kind: "modes", name: "down below the last mode stays", from: 3, keys: [Qt.Key_Down], lit: 3 },
            { kind: "modes", name: "end", from: 0, keys: [Qt.Key_End], lit: 3 },
            { kind: "modes", name: "home", from: 3, keys: [Qt.Key_Home], lit: 0 },
            { kind: "modes", name: "a letter of no mode", from: 1, keys: ["z"], lit: 1 }
        ]
        var rows = []
        var openers = [Qt.Key_Return, Qt.Key_Space]
        for (var o = 0; o < openers.length; ++o) {
            for (var i = 0; i < cases.length; ++i) {
                var c = cases[i]
                rows.push({ tag: c.kind + ", " + keyName(openers[o]) + ": " + c.name, kind: c.kind,
                            opener: openers[o], from: c.from, keys: c.keys, lit: c.lit })
            }
        }
        return rows
    }
    function test_openListKeys(d) {
        var combo = comboOf(d.kind, d.from)
        var lit = d.lit < 0 ? combo.count + d.lit : d.lit
        var chosen = []
        combo.activated.connect(function(i) { chosen.push(i) })
        press(d.opener, keyName(d.opener) + " on the closed list")
        tryVerify(function() { return combo.popup.opened }, 3000, "the list opens")
        compare(combo.litIndex, d.from, "the chosen row is lit as the list opens")
        for (var k = 0; k < d.keys.length; ++k)
            press(d.keys[k], keyName(d.keys[k]) + " on the open list")
        compare(combo.litIndex, lit)
        verify(combo.popup.visible, "the list stays open")
        compare(combo.currentIndex, d.from, "nothing is chosen while the list is open")
        compare(chosen, [])
        tryVerify(function() {
            var row = combo.popupList.itemAtIndex(lit)
            return row !== null && row.highlighted
        }, 3000, "the lit row is drawn lit")
        press(Qt.Key_Return, "Enter on the open list")
        tryVerify(function() { return !combo.popup.visible }, 3000, "Enter closes the list")
        compare(combo.currentIndex, lit)
        compare(chosen, [lit])
        verify(!combo.isIndexDisabled(combo.currentIndex))
        verify(combo.activeFocus, "the list keeps the focus")
    }

    // Escape and Back close only the list: the choice stays, the page stays
    function test_escapeClosesOnlyTheList_data() {
        var rows = []
        var kinds = ["shared", "pin", "modes"]
        var closers = [Qt.Key_Escape, Qt.Key_Back]
        for (var i = 0; i < kinds.length; ++i) {
            for (var c = 0; c < closers.length; ++c)
                rows.push({ tag: kinds[i] + (c === 0 ? ", Escape" : ", Back"), kind: kinds[i], closer: closers[c] })
        }
        return rows
    }
    function test_escapeClosesOnlyTheList(d) {
        var combo = comboOf(d.kind, 1)
        var page = stack.currentItem
        var depth = stack.depth
        press(Qt.Key_Return, "Enter on the closed list")
        tryVerify(function() { return combo.popup.opened }, 3000, "the list opens")
        press(Qt.Key_Down, "Down on the open list")
        press(d.closer, "Escape on the open list")
        tryVerify(function() { return !combo.popup.visible }, 3000, "the list closes")
        compare(combo.currentIndex, 1)
        wait(400)
        compare(stack.depth, depth)
        verify(stack.currentItem === page && page.visible && !page.closing, "the page stays open")
        verify(combo.activeFocus, "the list keeps the focus")
    }

    // Space takes the lit row as Enter does; a key held down opens and chooses once
    function test_spaceChooses() {
        var combo = comboOf("modes", 0)
        var chosen = []
        combo.activated.connect(function(i) { chosen.push(i) })
        press(Qt.Key_Space, "Space on the closed list")
        tryVerify(function() { return combo.popup.opened }, 3000)
        press(Qt.Key_Down, "Down on the open list")
        press(Qt.Key_Space, "Space on the open list")
        tryVerify(function() { return !combo.popup.visible }, 3000, "Space closes the list")
        compare(combo.currentIndex, 1)
        compare(chosen, [1])
        compare(DevSettings.pdm.inputs[0].config, 4)
    }
}
