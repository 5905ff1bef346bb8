import QtQuick
import QtQuick.Controls
import QtTest
import VESKO 1.0
import VeskoTest 1.0
import "ShotFixture.js" as Fixture

// A double-click on a question's button does one thing: the questions the
// program asks over a list (deleting an output, a function or a counter,
// erasing the dash's logs, stopping a CAN message, taking a sensor from the ECU,
// deleting a log from its laps window) are opened from their rows, one of their buttons is
// double-clicked, and what changed is counted: "OK" does once what it does
// and "Отмена" nothing, and no second question, page or notice opens from the
// click that follows the first through the place where the question was (a
// row's delete button lies there in the PDM outputs list at 900x562).
WalkCase {
    id: tc
    name: "DoubleClick"

    function openWindow() { openWindowSized({ width: 900, height: 562 }) }

    function dress(model, pdm) {
        if (!pdm)
            return
        // outputs 1 and 4 named, as a racer has them; the rest as the fixture names them
        model.outputs[0].outputName = "Фары"
        model.outputs[3].outputName = "Pump 2"
        // the functions and counters used by no output: they may be deleted
        for (var i = 0; i < model.outputs.length; ++i)
            model.outputs[i].functionsCount = 0
        // ... and the counter compared by no function
        model.functions[12].inChannelType = model.functions[10].inChannelType
        // the first CAN message sent, with a constant in its second field
        var m = model.customCan.canOutMessages[0]
        m.isMessageEnabled = true
        m.canId = 0x120
        m.frameSize = 8
        m.rateMillis = 100
        m.userData[1].inChannelType = 6
        m.userData[1].constantData = 7
        m.userData[1].dataSize = 8
        m.userData[1].dataValueMultiplier = 1
        m.userData[1].dataValueDivider = 1
    }

    function sentMessages() {
        var n = 0
        var messages = DevSettings.pdm.customCan.canOutMessages
        for (var i = 0; i < messages.length; ++i)
            if (messages[i].isMessageEnabled)
                ++n
        return n
    }

    // the ECU of protocol 5 supplies the oil pressure, which an analog input feeds
    function oilOnAnalog() {
        var dash = DevSettings.dash
        dash.commonSettings.currEcuProtocol = 5
        dash.sensors[1].inputDataSource = VeskoEnums.InputSourceAnalog
        dash.sensors[1].inputSourceIndex = 2
    }
    function sensorsFromEcu() {
        var n = 0
        var sensors = DevSettings.dash.sensors
        for (var i = 0; i < sensors.length; ++i)
            if (sensors[i].inputDataSource === VeskoEnums.InputSourceEcu)
                ++n
        return n
    }

    // the laps window of a log in the program's own folder
    function storedLap() {
        var name = lapLogName
        var stored = function() {
            var list = window.kernel.localLogsFilesList
            for (var i = 0; i < list.length; ++i)
                if (list[i].name === name)
                    return list[i].path
            return ""
        }
        if (stored() === "")
            window.kernel.importVlog(lapLog())
        tryVerify(function() { return stored() !== "" }, 5000, "the log is stored")
        return stored()
    }
    function storedLaps() {
        return window.kernel.localLogsFilesList.filter(function(e) { return e.name === lapLogName }).length
    }
    function openLaps() {
        useDevice(false, false)
        var path = storedLap()
        var before = window.contentItem.data.length
        window.showLapsLogDialog(path, false)
        var dlg = newest(before)
        verify(dlg && dlg.objectName === "LapsLogDialog", "the laps window opens")
        settle(dlg)
        if (dlg.searched !== undefined)
            tryVerify(function() { return dlg.searched }, 8000, "the laps window reads its log")
        return dlg
    }

    function push(pdm, id, props) {
        useDevice(pdm, false)
        var stack = openStack()
        if (stack.depth > 1)
            stack.pop(stack.get(0), StackView.Immediate)
        var page = stack.push(stack.pages[id], props || Fixture.pageProps(id, device(pdm), VeskoEnums,
                                                                           DevSettings.dash, DevSettings.pdm))
        verify(page, id)
        tryCompare(stack, "busy", false)
        settle(page)
        waitForToast()
        return page
    }

    function namedOutputs() {
        var n = 0
        var outputs = DevSettings.pdm.outputs
        for (var i = 0; i < outputs.length; ++i)
            if (outputs[i].outputName !== "")
                ++n
        return n
    }

    // a row of the functions and counters list that asks before it goes: a
    // function or a counter with a record, used nowhere
    function logicRow(page, counter) {
        var list = findChild(page, "listOfFunctions")
        for (var i = 0; i < list.count; ++i) {
            var row = findChild(page, "functionRow" + i)
            var isCounter = ((row.thisRowFunction.configBits >>> VeskoEnums.FunctionIsCounter) & 1) === 1
            if (row && !row.isEmpty && row.thisFunctionUsage === "" && isCounter === counter)
                return row
        }
        fail("no " + (counter ? "counter" : "function") + " row to delete")
    }

    // what a window may show besides the page: boxes, notices, overlays
    function shownExtras() {
        var n = 0
        var data = window.contentItem.data
        for (var i = 0; i < data.length; ++i) {
            var name = data[i].objectName
            // (the busy indicator of a command comes and goes by itself)
            if (name === "infoDialog" && data[i].isBusy)
                continue
            if (name === "messageBox" || name === "infoDialog" || (data[i].isModal === true && data[i].opacity > 0))
                ++n
        }
        return n
    }

    // Each list: how its page opens, how its question is asked from a row,
    // and what is counted.
    function lists() {
        return [
            { tag: "outputs", pdm: true, page: "pdmOutputsList",
              ask: function(page) { mouseClick(findChild(findChild(page, "outputRow0"), "clearBtn")) },
              count: namedOutputs },
            { tag: "functions", pdm: true, page: "globalFunctionsAndCountersDialog",
              ask: function(page) { mouseClick(findChild(logicRow(page, false), "deleteBtn")) },
              count: function(page) { return findChild(page, "listOfFunctions").count } },
            { tag: "counters", pdm: true, page: "globalFunctionsAndCountersDialog",
              ask: function(page) { mouseClick(findChild(logicRow(page, true), "deleteBtn")) },
              count: function(page) { return findChild(page, "listOfFunctions").count } },
            // the dash's logs, erased all at once: what is counted is the dash's
            // erase commands
            { tag: "logs", pdm: false, ok: 1, window: "logs",
              ask: function(page) {
                  // (the dash's own answer to the window's request may have emptied the list)
                  fillRemote(page)
                  // what the button runs (the link's toast may pass over it just then)
                  page.eraseAll()
              },
              count: function(page) { return LinkTest.frames(VeskoEnums.CommandMessage, VeskoEnums.ClearLogs).length } },
            // a sent message with data: not sending it asks first (the choice
            // of the message's identifier type, "not sent")
            { tag: "CAN message", pdm: true, page: "canOutputMessagesDialog",
              ask: function(page) { findChild(findChild(page, "messageRow0"), "canMessageIdTypeCombo").currentIndex = 0 },
              count: sentMessages },
            // the ECU takes a sensor another input feeds: asked first
            { tag: "ECU sensor", pdm: false, page: "listOfSensorsByInputSource", ok: 1, prepare: oilOnAnalog,
              ask: function(page) {
                  var row = findChild(page, "sensorRow_1")
                  findChild(page, "listOfSensors").positionViewAtEnd()
                  mouseClick(findChild(row, "enablChkBox"))
              },
              count: sensorsFromEcu },
            // a stored log deleted from its laps window, which closes with it
            { tag: "laps log", window: "laps", closesOnOk: true,
              ask: function(page) { mouseClick(findChild(page, "deleteLogBtn")) },
              count: storedLaps }
        ]
    }

    // the logs window over the dash's logs, online
    function openLogs() {
        useDevice(false, true)
        var dlg = openLogsWindow()
        waitForToast()
        return dlg
    }
    function fillRemote(dlg) {
        dlg.logsFilesList = [{ percent: 40, startDate: "05 Jun", endDate: "05 Jun", startTime: "14:03", endTime: "15:20" }]
        dlg.reloadRemoteFileList()
        tryVerify(function() { return findChild(dlg, "removeButton").enabled })
    }

    function test_doubleClickOnAQuestion_data() {
        var rows = []
        var l = lists()
        for (var i = 0; i < l.length; ++i) {
            rows.push({ tag: l[i].tag + " OK", list: l[i], button: "okBtn", change: l[i].ok || -1,
                        closes: l[i].closesOnOk === true })
            rows.push({ tag: l[i].tag + " Отмена", list: l[i], button: "cancelBtn", change: 0, closes: false })
        }
        return rows
    }

    function test_doubleClickOnAQuestion(d) {
        // a fresh set of records for each row
        Fixture.fillPdm(DevSettings.pdm)
        dress(DevSettings.pdm, true)
        if (d.list.prepare)
            d.list.prepare()
        var page = d.list.window === "logs" ? openLogs() : d.list.window === "laps" ? openLaps()
                                                                                  : push(d.list.pdm, d.list.page)
        var before = d.list.count(page)
        verify(before > 0 || d.list.ok > 0, "the list holds records")
        waitForShields()
        var extras = shownExtras()
        d.list.ask(page)
        var box = null
        tryVerify(function() { box = findChild(window.contentItem, "messageBox"); return box !== null && box.opened },
                  3000, "the question opens")
        var button = findChild(box, d.button)
        verify(button.visible)
        var depth = stackDepth()
        // low on the button's face, as a racer's click lands (on the PDM outputs
        // list at 900x562 a row's "Удалить" lies there under "Ок")
        mouseDoubleClickSequence(button, button.width / 2, 0.85 * button.height)
        // whatever the second click would have done has had its time
        waitForShields()
        wait(300)
        compare(d.list.count(page), before + d.change, "one double-click changes what one click does")
        verify(findChild(window.contentItem, "messageBox") === null, "no second question opens")
        compare(stackDepth(), depth, "no page opens")
        if (d.closes) {
            // the window the question was asked over closed with its answer
            tryVerify(function() { return shownExtras() === extras - 1 }, 3000, "the window closes, nothing else opens")
            return
        }
        compare(shownExtras(), extras, "nothing else opens")
        if (d.list.window) {
            var gone = expectGone(page, "the " + d.list.window + " window", window.contentItem.data.length - 1)
            page.destroyBasicDialog()
            gone()
            return
        }
        leave(page)
        tryVerify(function() { return stackDepth() === 1 })
        // the menu closed too: the next row may be the other device's
        leave(findChild(window.contentItem, "settingsStack").currentItem)
        tryVerify(function() { return stackDepth() === 0 }, 3000)
    }

    function stackDepth() {
        var stack = findChild(window.contentItem, "settingsStack")
        return stack ? stack.depth : 0
    }
}
