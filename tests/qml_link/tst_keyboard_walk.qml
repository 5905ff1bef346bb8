import QtQuick
import QtQuick.Controls
import QtTest
import VESKO 1.0
import VeskoTest 1.0
import "ShotFixture.js" as Fixture
import "Notices.js" as Notices

// The program from the keyboard only: Tab, Shift+Tab, Space, Enter and Escape.
// Every Tab stop shows a ring (a stop that rings nothing fails, naming what it
// stopped on), every button, tile and cell named below is reached, and the keys
// do what a racer expects of them: the sync prompt is answered, the mode
// overlay and the logs window close, the oil table takes one entry per cell,
// the home screen's gear opens the mode overlay,
// the focus comes back to the row that opened a page, an arrow steps a pin
// without opening the sensor chooser and Escape closes only the open list.
WalkCase {
    id: tc
    name: "KeyboardWalk"

    function openWindow() { openWindowSized({ width: 900, height: 562 }) }

    // what a failed row left open is closed before the next
    function cleanup() {
        var data = window.contentItem.data
        for (var i = data.length - 1; i >= 0; --i) {
            var item = data[i]
            if (item.objectName === "settingsStack" || item.isModal === true || item.hideThisDialog !== undefined)
                item.destroy()
        }
        tryVerify(function() { return findChild(window.contentItem, "settingsStack") === null }, 3000)
        waitForShields()
    }

    // ---- the keyboard ----

    function focused() { return window.activeFocusItem }

    function describe(item) {
        if (!item)
            return "nothing"
        var names = []
        for (var p = item; p && names.length < 4; p = p.parent)
            names.push(p.objectName !== "" ? p.objectName : String(p).replace(/\(.*$/, ""))
        return names.join(" < ")
    }

    // A visible focus ring in item or what it holds (a control's own ring, the
    // ring of a row's tap area).
    function ringed(item) {
        if (!item)
            return false
        var found = false
        var walk = function(it, depth) {
            if (found || depth > 6)
                return
            if (/ocusRing$/.test(it.objectName) && it.visible && it.opacity > 0 && it.width > 0)
                found = true
            var kids = it.children
            for (var i = 0; kids && i < kids.length; ++i)
                walk(kids[i], depth + 1)
            if (it.background)
                walk(it.background, depth + 1)
        }
        walk(item, 0)
        return found
    }

    function activate() {
        window.requestActivate()
        tryVerify(function() { return window.active }, 3000, "the window is active: keys reach it")
    }

    // One Tab (or Shift+Tab); the stop reached must show its ring.
    function tab(back, where) {
        if (back)
            keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
        else
            keyClick(Qt.Key_Tab)
        var item = focused()
        verify(ringed(item), (where || "") + ": a Tab stop rings nothing: " + describe(item))
        return item
    }

    // Tabs round a frame until the first stop comes back (at most `most` stops):
    // every stop ringed; the stops reached, in order. (A list's rows may be
    // made again as it scrolls: a stop is known by its names.)
    function tabRound(where, most, back) {
        var reached = []
        var names = []
        for (var i = 0; i < most; ++i) {
            var item = tab(back, where)
            var name = describe(item) + "#" + (item.parent ? Array.prototype.indexOf.call(item.parent.children, item) : -1)
            if (reached.length > 0 && (item === reached[0] || name === names[0]))
                return reached
            verify(reached.length === 0 || item !== reached[reached.length - 1],
                   where + ": " + (back ? "Shift+Tab" : "Tab") + " stays on " + name)
            reached.push(item)
            names.push(name)
        }
        return reached
    }

    function reachedNamed(reached, name) {
        for (var i = 0; i < reached.length; ++i)
            for (var p = reached[i]; p; p = p.parent)
                if (p.objectName === name)
                    return true
        return false
    }

    // ---- the sync prompt ----

    function test_1_syncPromptIsAnsweredFromTheKeyboard() {
        useDevice(false, false)
        // The start's one-time notice of no link comes after some seconds of search
        // (later on a loaded machine) and takes the focus as it opens: it is waited
        // for and closed before the prompt opens.
        tryVerify(function() {
            return tc.infos.some(function(t) { return t.indexOf("соединение с устройством не установлено") === 0 })
        }, 30000, "the start's no-link notice")
        Notices.closeAll(tc, window)
        activate()
        var prompt = window.showSyncOverlay(false)
        verify(prompt)
        tryCompare(prompt, "opacity", 1)
        var local = findChild(prompt, "localButton")
        var device = findChild(prompt, "veskoButton")
        verify(local.activeFocus, "the prompt opens with the focus on a button, not " + describe(focused()) + " " + JSON.stringify(Notices.texts(window)))
        verify(ringed(local), "the button with the focus is ringed")
        compare(tab(false, "sync prompt"), device)
        compare(tab(false, "sync prompt"), local)
        compare(tab(true, "sync prompt"), device)
        compare(tab(true, "sync prompt"), local)
        // Escape and Back leave the prompt open: it is answered by a button
        keyClick(Qt.Key_Escape)
        wait(400)
        verify(!prompt.closing && findChild(window.contentItem, "SyncDialog") === prompt, "Escape closes the prompt")
        verify(local.activeFocus, "the focus stays on the ringed button, not on " + describe(focused()) + " " + JSON.stringify(Notices.texts(window)))
        // Space presses the ringed button: the question before the settings go
        keyClick(Qt.Key_Space)
        var confirm = null
        tryVerify(function() { confirm = findChild(window.contentItem, "syncConfirm"); return confirm && confirm.opened },
                  3000, "Space presses the ringed button")
        // the question keeps its keys: Enter does nothing on it, Escape closes it alone
        keyClick(Qt.Key_Return)
        verify(confirm.opened)
        keyClick(Qt.Key_Escape)
        tryVerify(function() { return findChild(window.contentItem, "syncConfirm") === null })

        verify(!prompt.closing, "the prompt stays")
        tryVerify(function() { return local.activeFocus && ringed(local) }, 3000,
                  "the focus is back on the prompt's button, ringed")
        // the other button downloads
        tab(false, "sync prompt")
        keyClick(Qt.Key_Space)
        verify(!device.enabled, "Space on the download button asks the device")
        prompt.destroyBasicDialog()
        tryVerify(function() { return findChild(window.contentItem, "SyncDialog") === null })
        waitForShields()

        // the locked PDM's prompt has its corner "×": Tab reaches it, Escape presses it
        prompt = window.showSyncOverlay(true)
        verify(prompt)
        tryCompare(prompt, "opacity", 1)
        var reached = tabRound("locked PDM's prompt", 5)
        verify(reachedNamed(reached, "cornerCloseIcon") && reachedNamed(reached, "localButton")
               && reachedNamed(reached, "veskoButton"), "Tab reaches the prompt's three buttons")
        var gone = expectGone(prompt, "the locked PDM's prompt", window.contentItem.data.length - 1)
        keyClick(Qt.Key_Escape)
        gone()
    }

    // ---- the mode overlay ----

    function test_2_modeOverlayClosesOnEscape() {
        useDevice(false, false)
        activate()
        var before = window.contentItem.data.length
        window.modeMenuShow()
        var overlay = newest(before)
        verify(overlay)
        var gone = expectGone(overlay, "the mode overlay", before)
        var reached = tabRound("mode overlay", 6)
        var wanted = ["cornerCloseIcon", "warningsButton", "removeButton"]
        for (var i = 0; i < wanted.length; ++i) {
            if (findChild(overlay, wanted[i]).enabled)
                verify(reachedNamed(reached, wanted[i]), "Tab reaches " + wanted[i])
        }
        keyClick(Qt.Key_Escape)
        gone()
    }

    // ---- the logs window ----

    function test_3_logsWindowTilesByTab() {
        useDevice(false, true)
        activate()
        var dlg = openLogsWindow()
        dlg.logsFilesList = [{ percent: 40, startDate: "05 Jun", endDate: "05 Jun", startTime: "14:03", endTime: "15:20" },
                             { percent: 0, startDate: "06 Jun", endDate: "06 Jun", startTime: "10:00", endTime: "10:05" }]
        dlg.reloadRemoteFileList()
        // a stored log: one local tile besides "Импорт"
        dlg.localLogsFilesList = [{ name: "track 1.vlog", path: lapLog(), apath: lapLog(), date: "05.06.2026", size: 1.5 }]
        dlg.reloadLocalFileList()
        tryVerify(function() { return findChild(dlg, "remoteTile1") !== null && findChild(dlg, "localTile0") !== null })
        var reached = tabRound("logs window", 20)
        var wanted = ["settingsButton", "removeButton", "remoteTile0", "remoteTile1", "importTile", "localTile0"]
        for (var i = 0; i < wanted.length; ++i)
            verify(reachedNamed(reached, wanted[i]), "Tab reaches " + wanted[i])
        // Escape closes the window
        var gone = expectGone(dlg, "the logs window", window.contentItem.data.length - 1)
        keyClick(Qt.Key_Escape)
        gone()
    }

    // ---- the oil-pressure table ----

    function test_4_oilTableTakesOneEntryPerCell() {
        useDevice(false, false)
        activate()
        var before = window.contentItem.data.length
        window.oilPressureWarningDialogShow()
        var dlg = newest(before)
        verify(dlg)
        settle(dlg)
        var first = findChild(findChild(dlg, "band_0"), "bandField")
        var second = findChild(findChild(dlg, "band_1"), "bandField")
        verify(first && second, "the table has cells")
        // Tab from the start reaches the first cell
        var reached = []
        for (var t = 0; t < 30 && !first.activeFocus; ++t)
            reached.push(tab(false, "oil table"))
        verify(first.activeFocus, "Tab reaches the first cell")
        keyClick(Qt.Key_1); keyClick(Qt.Key_Period); keyClick(Qt.Key_2)
        tab(false, "oil table")
        verify(second.activeFocus, "Tab after typing goes to the next cell")
        keyClick(Qt.Key_1); keyClick(Qt.Key_Period); keyClick(Qt.Key_5)
        compare(first.text, "1.2", "the first entry is kept")
        compare(second.text, "1.5", "the second entry lands in the second cell")
        tab(true, "oil table")
        verify(first.activeFocus, "Shift+Tab after typing goes back")
        compare(second.text, "1.5")
        keyClick(Qt.Key_Escape)
        tryVerify(function() { return findChild(window.contentItem, dlg.objectName) !== dlg || dlg.closing })
        wait(400)
    }

    // ---- pages: the focus comes back to the row that opened one ----

    function test_5_focusBackToTheRowThatOpenedAPage() {
        useDevice(false, false)
        activate()
        var stack = openStack()
        var root = stack.currentItem
        tryCompare(root, "opacity", 1)
        root.forceActiveFocus()
        var row = null
        for (var t = 0; t < 40 && !row; ++t) {
            var item = tab(false, "settings menu")
            if (item.activated !== undefined && item.focusRing !== undefined)
                row = item
        }
        verify(row, "Tab reaches a menu row")
        var rowName = describe(row)
        keyClick(Qt.Key_Return)
        tryVerify(function() { return stack.depth === 2 && stack.currentItem.opacity === 1 }, 3000, "Enter opens the page")
        keyClick(Qt.Key_Escape)
        tryCompare(stack, "depth", 1)
        // (the menu builds its rows again: the row at the same place)
        for (var w = 0; w < 30 && describe(focused()) !== rowName; ++w)
            wait(100)
        compare(describe(focused()), rowName, "the focus is back on the row")
        verify(ringed(focused()), "the row is ringed again")
        leave(root)
        tryVerify(function() { return findChild(window.contentItem, "settingsStack") === null }, 3000)
    }

    // ---- the all-sensors page ----

    function test_6_allSensorsPageEveryStopRinged() {
        useDevice(false, false)
        activate()
        var stack = openStack()
        var page = stack.push(stack.pages.allSensorsConfigDialog,
                              Fixture.pageProps("allSensorsConfigDialog", device(false), VeskoEnums, DevSettings.dash, DevSettings.pdm))
        settle(page)
        page.forceActiveFocus()
        var reached = tabRound("all-sensors page", 200)
        verify(reached.length > 10, "Tab goes through the page's rows")
        var back = tabRound("all-sensors page", 200, true)
        compare(back.length, reached.length, "Shift+Tab reaches as many stops")

        // an arrow on an analog pin combo steps the pin without opening the
        // sensor chooser (that waits for the row's own button)
        var pin = null
        for (var i = 0; i < reached.length && !pin; ++i) {
            var r = reached[i]
            if (r.objectName === "channelInComboBox" && r.parent.shownType === VeskoEnums.InputSourceAnalog)
                pin = r
        }
        verify(pin, "an analog pin combo is reached")
        pin.forceActiveFocus(Qt.TabFocusReason)
        var chooser = findChild(page, "adcInputSettingsPopUp")
        verify(chooser && !chooser.isActive)
        var depth = stack.depth
        var was = pin.currentIndex
        keyClick(Qt.Key_Down)
        wait(400)
        verify(pin.currentIndex !== was, "the arrow steps the pin")
        verify(!pin.popup.visible, "the arrow opens no list")
        verify(!chooser.isActive, "the arrow opens no sensor chooser")
        verify(!page.customBackButtonFunction)
        compare(stack.depth, depth)
        verify(pin.activeFocus, "the pin combo keeps the focus")
        // Shift+Tab on a focused combo moves back
        keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
        verify(!pin.activeFocus, "Shift+Tab leaves the combo")
        verify(ringed(focused()), "Shift+Tab from the combo rings " + describe(focused()))
        page.customBackButtonFunction = false
        leave(page)
        tryCompare(stack, "depth", 1)
        leave(stack.currentItem)
        tryVerify(function() { return findChild(window.contentItem, "settingsStack") === null }, 3000)
    }

    // ---- the home screen's gear ----

    // The gear that opens the mode overlay, on the mask over an inactive mode
    // and on the dash screen itself: Tab and Shift+Tab reach it, ringed; Space
    // and Enter open the overlay, which gives the gear its ring back as it goes.
    function test_8_homeGearByKeys_data() {
        return [{ tag: "mask", active: false }, { tag: "screen", active: true }]
    }
    function test_8_homeGearByKeys(d) {
        useDevice(false, false)
        activate()
        var mask = findChild(window.contentItem, "disabledModeMask")
        mask.isThisModeActive = d.active
        tryCompare(mask, "visible", !d.active, 3000)
        var gear = d.active ? findVisible(window.contentItem, "settings_button", mask) : mask.settings_button
        verify(gear && gear.visible, "the gear shows")
        window.contentItem.forceActiveFocus()
        var reached = false
        for (var t = 0; t < 40 && !reached; ++t)
            reached = tab(false, "home screen") === gear
        verify(reached, "Tab reaches the gear")
        tab(false, "home screen")
        compare(tab(true, "home screen"), gear, "Shift+Tab comes back to the gear")
        var keys = [Qt.Key_Space, Qt.Key_Return]
        for (var k = 0; k < keys.length; ++k) {
            var before = window.contentItem.data.length
            keyClick(keys[k])
            var overlay = newest(before)
            verify(overlay && overlay.objectName === "SkinModeSettingsDialog",
                   (keys[k] === Qt.Key_Space ? "Space" : "Enter") + " opens the mode overlay")
            var gone = expectGone(overlay, "the mode overlay", before)
            keyClick(Qt.Key_Escape)
            gone()
            tryVerify(function() { return gear.activeFocus && ringed(gear) }, 3000, "the gear has its ring back")
        }
        mask.updateMask()
    }
    // a visible item of this name under root, outside `besides`
    function findVisible(root, name, besides) {
        if (!root || root === besides || !root.visible)
            return null
        if (root.objectName === name)
            return root
        var kids = root.children
        for (var i = 0; i < kids.length; ++i) {
            var found = findVisible(kids[i], name, besides)
            if (found)
                return found
        }
        return null
    }

    // ---- the PDM menu: Escape closes the open list only ----

    function test_7_escapeClosesOnlyTheOpenList() {
        useDevice(true, false)
        activate()
        var stack = openStack()
        var root = stack.currentItem
        tryCompare(root, "opacity", 1)
        root.forceActiveFocus()
        var combo = null
        for (var t = 0; t < 60 && !combo; ++t) {
            var item = tab(false, "PDM menu")
            if (item.popup !== undefined && item.count !== undefined)
                combo = item
        }
        verify(combo, "Tab reaches a list in the menu")
        keyClick(Qt.Key_Return)
        tryVerify(function() { return combo.popup.opened }, 3000, "Enter opens the list")
        keyClick(Qt.Key_Escape)
        tryVerify(function() { return !combo.popup.visible }, 3000, "Escape closes the list")
        wait(400)
        compare(stack.depth, 1)
        verify(findChild(window.contentItem, "settingsStack") === stack && !root.closing, "the menu stays open")
        verify(combo.activeFocus, "the list's combo keeps the focus")
        // Shift+Tab on it moves back
        keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
        verify(!combo.activeFocus, "Shift+Tab leaves the combo")
        verify(ringed(focused()), "Shift+Tab from the combo rings " + describe(focused()))
        leave(root)
        tryVerify(function() { return findChild(window.contentItem, "settingsStack") === null }, 3000)
    }

    // ---- an open window keeps the keys ----

    // Whether item lies in layer (a message box: in its own popup).
    function inside(item, layer) {
        for (var p = item; p; p = p.parent) {
            if (p === layer || (layer.contentItem !== undefined && p === layer.contentItem))
                return true
        }
        return false
    }

    // What a walk opens and closes before the window under test: a question
    // answered by Escape, the mode overlay closed by Escape, the settings stack
    // left by its back button, the logs window closed by Escape.
    function openAndCloseEarlierWindows() {
        var box = window.createDialog({ dialogTitle: "Вы уверены?", dialogText: "Удалить лог?", isCancelBtnVisible: true })
        tryVerify(function() { return box.opened })
        keyClick(Qt.Key_Escape)
        tryVerify(function() { return findChild(window.contentItem, "messageBox") === null }, 3000, "Escape answers the question")
        var before = window.contentItem.data.length
        window.modeMenuShow()
        var overlay = newest(before)
        var gone = expectGone(overlay, "the mode overlay", before)
        tabRound("mode overlay", 6)
        keyClick(Qt.Key_Escape)
        gone()
        var stack = openStack()
        leave(stack.currentItem)
        tryVerify(function() { return findChild(window.contentItem, "settingsStack") === null }, 3000)
        var logs = openLogsWindow()
        gone = expectGone(logs, "the logs window", window.contentItem.data.length - 1)
        tabRound("logs window", 20)
        keyClick(Qt.Key_Escape)
        gone()
        waitForShields()
    }

    // What the device is sent by anything but the program's own polls (the
    // link's keep-alive, the logs window's list) since frame `from`.
    function sentSince(from) {
        var all = LinkTest.frames()
        var sent = []
        for (var i = from; i < all.length; ++i) {
            var f = all[i]
            if (f.action === VeskoEnums.CommandMessage
                    && (f.type === VeskoEnums.GetLogFilesList || f.type === VeskoEnums.KeepOnline))
                continue
            sent.push(f.action + "/" + f.type + "/" + f.parameter)
        }
        return sent
    }

    // Tab and Shift+Tab round an open window: every stop ringed and in the
    // window; the number of stops reached.
    function keysStayIn(layer, where, most) {
        var stops = 0
        for (var dir = 0; dir < 2; ++dir) {
            var first = null
            for (var i = 0; i < most; ++i) {
                var item = tab(dir === 1, where)
                verify(inside(item, layer), where + ": a Tab leaves the window for " + describe(item))
                if (item === first)
                    break
                if (!first)
                    first = item
                if (dir === 0)
                    ++stops
            }
        }
        return stops
    }

    // The window under test opened over the earlier ones, the way a racer
    // opens it; `beneath`: a window opened before it goes while it is open
    // (the program closes it), which must leave it the keys.
    function test_9_openWindowKeepsTheKeys_data() {
        return [
            { tag: "logs window by Space on its menu button", open: "logs" },
            { tag: "logs window by Enter on its menu button", open: "logs", key: Qt.Key_Return },
            { tag: "logs window, a window beneath it goes", open: "logs", beneath: true },
            { tag: "laps window", open: "laps" },
            { tag: "laps window, a window beneath it goes", open: "laps", beneath: true },
            { tag: "frame", open: "frame" },
            { tag: "frame, a window beneath it goes", open: "frame", beneath: true },
            { tag: "question over the logs window", open: "question" }
        ]
    }
    function test_9_openWindowKeepsTheKeys(d) {
        useDevice(false, true)
        activate()
        openAndCloseEarlierWindows()
        var under = null
        if (d.beneath) {
            var count = window.contentItem.data.length
            window.modeMenuShow()
            under = newest(count)
            verify(under && under.hideThisDialog !== undefined)
            tryCompare(under, "opacity", 1)
        }
        var before = window.contentItem.data.length
        var layer = null
        var logs = null
        if (d.open === "logs" || d.open === "question") {
            if (d.beneath) {
                logs = openLogsWindow()
            } else {
                var button = findChild(window.contentItem, "mainMenu").logsButton
                button.forceActiveFocus(Qt.TabFocusReason)
                verify(ringed(button))
                keyClick(d.key || Qt.Key_Space)
                tryVerify(function() { logs = findChild(window.contentItem, "LogsDialog"); return logs !== null }, 3000,
                          "Space or Enter on the ringed menu button opens the logs window")
                settle(logs)
            }
            layer = logs
        } else if (d.open === "laps") {
            window.showLapsLogDialog(lapLog(), true)
            layer = newest(before)
            verify(layer && layer.objectName === "LapsLogDialog")
            tryCompare(layer, "searched", true, 8000)
            settle(layer)
        } else {
            window.oilPressureWarningDialogShow()
            layer = newest(before)
            verify(layer)
            settle(layer)
        }
        if (d.open === "question") {
            // the question of the logs window's erase button
            logs.logsFilesList = [{ percent: 40, startDate: "05 Jun", endDate: "05 Jun", startTime: "14:03", endTime: "15:20" }]
            logs.reloadRemoteFileList()
            var remove = findChild(logs, "removeButton")
            tryVerify(function() { return remove.enabled }, 3000, "the dash's logs are listed")
            remove.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            tryVerify(function() { layer = findChild(window.contentItem, "messageBox"); return layer && layer.opened },
                      3000, "Space on the ringed erase button asks")
        }
        if (under) {
            var underGone = false
            under.Component.destruction.connect(function() { underGone = true })
            under.hideThisDialog()
            tryVerify(function() { return underGone && findChild(window.contentItem, "closingShield") === null }, 3000,
                      "the window beneath goes")
        }
        var from = LinkTest.frames().length
        var mode = window.kernel.curSkinMode
        var stops = keysStayIn(layer, d.tag, 40)
        verify(stops >= (d.open === "question" ? 2 : 3), d.tag + ": Tab reaches the window's controls (" + stops + ")")
        wait(300)
        compare(sentSince(from), [], d.tag + ": the keys sent the device nothing")
        compare(window.kernel.curSkinMode, mode, "the home screen's mode stays")
        verify(!window.deviceSelector.isActive, "the device bar stays shut")
        // Escape closes the window (the question first, then the logs window)
        if (d.open === "question") {
            keyClick(Qt.Key_Escape)
            tryVerify(function() { return findChild(window.contentItem, "messageBox") === null }, 3000)
            compare(sentSince(from), [], "Escape on the erase question erases nothing")
            tryVerify(function() { return inside(focused(), logs) }, 3000, "the logs window has the keys back")
            layer = logs
        }
        var gone = expectGone(layer, d.tag, window.contentItem.data.length - 1)
        keyClick(Qt.Key_Escape)
        gone()
        waitForShields()
    }

    // ---- the erase question of the sync prompt ----

    // "Вы уверены?" before the PC's settings replace the device's: its "Да"
    // waits two seconds for the keys as for the mouse, the first ring is on
    // "Отмена", Enter never answers it, Escape answers it with "Отмена":
    // nothing is sent, the prompt stays with the keys on its ringed button.
    function test_9b_eraseQuestionByKeys_data() {
        return [{ tag: "during the wait", afterWait: false }, { tag: "after the wait", afterWait: true }]
    }
    function test_9b_eraseQuestionByKeys(d) {
        useDevice(false, true)
        activate()
        var prompt = window.showSyncOverlay(false)
        verify(prompt)
        tryCompare(prompt, "opacity", 1)
        var local = findChild(prompt, "localButton")
        var device = findChild(prompt, "veskoButton")
        verify(local.activeFocus && ringed(local), "the prompt opens ringed on its first button")
        // Shift+Tab walks back from the first button as Tab walks on
        compare(tab(true, "sync prompt"), device)
        compare(tab(false, "sync prompt"), local)
        var from = LinkTest.frames().length
        keyClick(Qt.Key_Space)
        var confirm = null
        tryVerify(function() { confirm = findChild(window.contentItem, "syncConfirm"); return confirm && confirm.opened },
                  3000, "Space asks before the device's settings are erased")
        var ok = findChild(confirm, "okBtn")
        var cancel = findChild(confirm, "cancelBtn")
        if (d.afterWait)
            tryVerify(function() { return ok.enabled }, 5000, "Да is offered after its wait")
        else
            verify(!ok.enabled, "Да waits")
        keyClick(Qt.Key_Return)
        verify(confirm.opened && !confirm.answered, "Enter does not answer the question")
        compare(tab(false, "erase question"), cancel, "the first ring is on Отмена")
        keyClick(Qt.Key_Return)
        verify(confirm.opened && !confirm.answered, "Enter on Отмена is not taken for Да")
        compare(tab(false, "erase question"), d.afterWait ? ok : cancel, "Tab reaches Да only once it is offered")
        compare(tab(true, "erase question"), cancel, "Shift+Tab walks back")
        keyClick(Qt.Key_Escape)
        tryVerify(function() { return findChild(window.contentItem, "syncConfirm") === null }, 3000, "Escape answers the question")
        verify(!prompt.closing && local.enabled && device.enabled, "the prompt stays, nothing under way")
        tryVerify(function() { return local.activeFocus && ringed(local) }, 3000, "the prompt's button has the keys back")
        wait(300)
        compare(sentSince(from), [], "nothing is sent to the device")
        prompt.destroyBasicDialog()
        tryVerify(function() { return findChild(window.contentItem, "SyncDialog") === null })
        waitForShields()
    }

    // ---- Shift+Tab walks back where Tab walks on ----

    // The settings menus, whose rows hold cells of their own (lists, switches,
    // values): Shift+Tab goes round the same stops as Tab, the other way.
    function test_9c_shiftTabWalksBack_data() {
        return [{ tag: "dash menu", pdm: false }, { tag: "PDM menu", pdm: true }]
    }
    function test_9c_shiftTabWalksBack(d) {
        useDevice(d.pdm, false)
        activate()
        var stack = openStack()
        var root = stack.currentItem
        tryCompare(root, "opacity", 1)
        root.forceActiveFocus()
        var on = tabRound(d.tag, 150)
        verify(on.length > 3, d.tag + ": Tab goes through the menu")
        var back = tabRound(d.tag, 150, true)
        var names = function(list) { return list.map(function(item) { return describe(item) }) }
        compare(names(back), names(on.slice(1)).reverse().concat([describe(on[0])]),
                d.tag + ": Shift+Tab walks back over the stops Tab walked")
        leave(root)
        tryVerify(function() { return findChild(window.contentItem, "settingsStack") === null }, 3000)
    }
}
