import QtQuick
import QtTest
import VESKO 1.0
import "../../qml/utils/Capitals.js" as Capitals

// The list of global functions and counters and the global function editor on the
// kernel's PDM model: adding, the counter limit, moving (the order survives an apply
// and a reload), deleting (refused while used), and the rows and operators of one
// global function.
StandInWindow {
    id: win

    property var pushed: []
    property var settingsStackView: QtObject {
        readonly property var pages: ({ globalFunctionDialog: "globalFunctionDialog" })
        function push(page, props) { win.pushed = win.pushed.concat([props]); return null }
    }

    TestCase {
        name: "LogicLists"
        when: windowShown

        readonly property string listUrl: "qrc:/VESKO/qml/logicDialogs/GlobalFunctionsAndCountersDialog.qml"
        readonly property string globalUrl: "qrc:/VESKO/qml/logicDialogs/GlobalFunctionDialog.qml"
        readonly property int global: 1 << VeskoEnums.FunctionIsGlobal
        readonly property int counter: 1 << VeskoEnums.FunctionIsCounter

        function init() {
            win.kernel.loadDefaultPdmSettings(false)
            win.resetRecords()
            win.pushed = []
        }
        function cleanupTestCase() {
            win.kernel.loadDefaultPdmSettings(false)
        }

        function open(url, props) {
            var page = win.createOverlay(url, props || {})
            verify(page)
            tryCompare(page, "opacity", 1)
            return page
        }
        function close(page) {
            var gone = false
            page.Component.destruction.connect(function() { gone = true })
            page.destroyBasicDialog()
            tryVerify(function() { return gone })
        }
        function entry(slot, bits, name, listIndex) {
            var f = DevSettings.pdm.functions[slot]
            f.configBits = bits
            f.functionName = name
            f.listIndex = listIndex
            return f
        }
        function rowNames(page) {
            var list = findChild(page, "listOfFunctions")
            var names = []
            for (var i = 0; i < list.count; ++i)
                names.push(DevSettings.pdm.functions[list.model.get(i).thisFunctionID].functionName)
            return names
        }
        function rowAt(page, i) {
            var row = findChild(findChild(page, "listOfFunctions"), "functionRow" + i)
            verify(row, "row " + i)
            return row
        }

        // ---- the list ----
        function test_addFunction() {
            var page = open(listUrl)
            compare(findChild(page, "listOfFunctions").count, 0)
            verify(!DevSettings.pdm.hasChanges)
            var slot = win.createNewFuncId(DevSettings.pdm.functions)
            mouseClick(findChild(page, "addFunctionBtn"))
            var f = DevSettings.pdm.functions[slot]
            compare(f.configBits, global)
            compare(f.functionName, "Новая функция")
            compare(f.listIndex, 0)
            verify(DevSettings.pdm.hasChanges)
            tryVerify(function() { return findChild(page, "functionRow0") !== null })
            verify(rowAt(page, 0).globalFunctionDescription.indexOf("нигде не используется") > 0)

            // the name: cleared on entry, restored when left empty, trimmed in the model
            var field = findChild(rowAt(page, 0), "functionNameField")
            field.forceActiveFocus()
            compare(field.text, "")
            compare(f.functionName, "")
            page.forceActiveFocus()
            compare(field.text, "Новая функция")
            field.text = " Вентилятор "
            compare(f.functionName, "Вентилятор")
            field.text = "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ" // 20 letters, 40 bytes: one too many
            compare(field.text, " Вентилятор ")
            close(page)
        }

        function test_counterLimit() {
            for (var i = 0; i < 31; ++i)
                entry(i, counter, "c" + i, i)
            var page = open(listUrl)
            mouseClick(findChild(page, "addCounterBtn"))
            var editor = findChild(win, "CounterFunctionDialog")
            verify(editor)
            compare(editor.countersCount, 31)
            compare(editor.listIndex, 31)
            compare(editor.thisFunctionId, 31)
            editor.destroyBasicDialog()
            tryVerify(function() { return findChild(win, "CounterFunctionDialog") === null })
            compare(findChild(page, "listOfFunctions").count, 31) // nothing added on cancel

            entry(31, counter, "c31", 31)
            mouseClick(findChild(page, "addCounterBtn"))
            compare(win.infoTexts[win.infoTexts.length - 1], "Лимит доступного количества счетчиков исчерпан, 32")
            compare(findChild(win, "CounterFunctionDialog"), null)
            close(page)
        }

        function test_renumberedOnOpening() {
            entry(10, global, "A", 0)
            entry(11, global, "B", 0)
            var page = open(listUrl)
            compare(rowNames(page), ["A", "B"])
            compare(DevSettings.pdm.functions[11].listIndex, 1)
            verify(DevSettings.pdm.functionsHasChanges)
            close(page)
        }

        function test_moveSurvivesApplyAndReload() {
            entry(10, global, "A", 0)
            entry(11, global, "B", 1)
            entry(12, counter, "C", 2)
            var page = open(listUrl)
            compare(rowNames(page), ["A", "B", "C"])
            verify(!findChild(rowAt(page, 0), "upBtn").enabled)
            verify(!findChild(rowAt(page, 2), "downBtn").enabled)
            mouseClick(findChild(rowAt(page, 0), "downBtn"))
            compare(rowNames(page), ["B", "A", "C"])
            mouseClick(findChild(rowAt(page, 2), "upBtn"))
            compare(rowNames(page), ["B", "C", "A"])
            verify(DevSettings.pdm.hasChanges)
            // new settings arrive before the moved rows have refreshed
            win.kernel.applyNewPdmSettings()
            DevSettings.pdm.reloadFromStruct()
            win.kernel.newConfigDownloadedFromVesko()
            compare(rowNames(page), ["B", "C", "A"])
            close(page)
        }

        function test_delete() {
            var pdm = DevSettings.pdm
            entry(10, global, "Используемая", 0)
            entry(11, global, "Пустая", 1)
            entry(12, counter, "Круги", 2)
            // a condition of output 1 reads the first global function
            var c = pdm.functions[20]
            c.configBits = 1 << VeskoEnums.FunctionIsInternal
            c.inChannelType = VeskoEnums.ChannelType_GlobalFunction
            c.inChannel = 10
            var order = pdm.outputs[0].functionsOrder
            order[0] = 20
            pdm.outputs[0].functionsOrder = order
            pdm.outputs[0].functionsCount = 1
            pdm.outputs[0].outputName = "Фары"

            var page = open(listUrl)
            mouseClick(findChild(rowAt(page, 0), "deleteBtn"))
            var notice = win.infoTexts[win.infoTexts.length - 1]
            verify(Capitals.shown(notice).indexOf("ВЫХОД - 'Фары'") > 0, Capitals.shown(notice))
            verify(notice.endsWith("\n\nлогика включения и выключения может поменяться!\nИзмените настройки перед удалением\n\nУдаление отменено!"))
            compare(pdm.functions[10].configBits, global)

            // an empty function nothing uses goes without a question
            mouseClick(findChild(rowAt(page, 1), "deleteBtn"))
            compare(win.dialogs.length, 0)
            compare(pdm.functions[11].configBits, 0)
            tryCompare(findChild(page, "listOfFunctions"), "count", 2)

            // a counter asks first
            mouseClick(findChild(rowAt(page, 1), "deleteBtn"))
            compare(win.dialogs.length, 1)
            compare(findChild(win.lastDialog.contentItem, "dialogTextLabel").text,
                    "ВЫ ДЕЙСТВИТЕЛЬНО ХОТИТЕ УДАЛИТЬ СЧЕТЧИК 'Круги' ?")
            compare(pdm.functions[12].configBits, counter)
            mouseClick(findChild(win.lastDialog, "okBtn"))
            compare(pdm.functions[12].configBits, 0)
            tryCompare(findChild(page, "listOfFunctions"), "count", 1)
            close(page)
        }

        function test_openEntry() {
            entry(10, global, "A", 0)
            entry(11, counter, "B", 1)
            var page = open(listUrl)
            mouseClick(rowAt(page, 0), 10, 10)
            compare(win.pushed.length, 1)
            compare(win.pushed[0].parentFuncId, 10)
            mouseClick(rowAt(page, 1), 10, 10)
            var editor = findChild(win, "CounterFunctionDialog")
            verify(editor)
            compare(editor.isAddNew, false)
            compare(editor.thisFunctionId, 11)
            editor.destroyBasicDialog()
            close(page)
        }

        // A settings file from elsewhere: a global function of 17 members, one
        // whose member points past the store and at a condition of a type no page
        // offers, a counter counting an overcurrent flag. The pages open without a
        // script error, show what they can, and an apply keeps every record.
        function test_foreignRecordsOpenAndSurvive() {
            var pdm = DevSettings.pdm
            var damaged = entry(50, global, "Семнадцать", 0)
            damaged.functionsCount = 17
            var odd = entry(51, global, "Странная", 1)
            var order = odd.functionsOrder
            order[0] = 52
            order[1] = 230
            odd.functionsOrder = order
            odd.functionsCount = 2
            var member = pdm.functions[52]
            member.configBits = 1 << VeskoEnums.FunctionIsInternal
            member.inChannelType = VeskoEnums.ChannelType_Internal_DI
            member.inChannel = 3
            var k = entry(53, counter, "Перегрузки", 2)
            k.inChannelType = VeskoEnums.ChannelType_OutputOvercurrentFlag
            k.inChannel = 4
            var types = k.currentStateOveride_InChannelType
            types[0] = VeskoEnums.ChannelType_OutputOvercurrentFlag
            k.currentStateOveride_InChannelType = types

            var page = open(listUrl)
            compare(rowNames(page), ["Семнадцать", "Странная", "Перегрузки"])
            var first = findChild(rowAt(page, 0), "itemDescription")
            verify(first.text.indexOf("НИГДЕ НЕ ИСПОЛЬЗУЕТСЯ") >= 0)
            verify(findChild(rowAt(page, 1), "itemDescription").text.indexOf("СЛОТ #230") >= 0)
            close(page)

            page = open(globalUrl, { parentFuncId: 50 })
            compare(conditionRows(page), 0)
            mouseClick(findChild(page, "addFunctionBtn"))
            compare(win.infoTexts[win.infoTexts.length - 1],
                    "Лимит 16 строчек!\nНо вы можете вложить одну глобальную функцию в другую...")
            close(page)
            page = open(globalUrl, { parentFuncId: 51 })
            compare(conditionRows(page), 2)
            tryVerify(function() { return findChild(page, "conditionRow1") !== null })
            compare(findChild(findChild(page, "conditionRow1"), "itemTitle").text, "СЛОТ #230")
            close(page)

            win.kernel.applyNewPdmSettings()
            pdm.reloadFromStruct()
            compare(pdm.functions[50].functionsCount, 17)
            compare(pdm.functions[51].functionsOrder.slice(0, 2), [52, 230])
            compare(pdm.functions[52].inChannelType, VeskoEnums.ChannelType_Internal_DI)
            compare(pdm.functions[53].inChannelType, VeskoEnums.ChannelType_OutputOvercurrentFlag)
            compare(pdm.functions[53].currentStateOveride_InChannelType[0],
                    VeskoEnums.ChannelType_OutputOvercurrentFlag)
        }

        // ---- one global function ----
        function globalWith(members, ops) {
            var pdm = DevSettings.pdm
            var g = entry(50, global, "Охлаждение", 0)
            var order = g.functionsOrder
            for (var i = 0; i < members.length; ++i) {
                var c = pdm.functions[members[i]]
                c.configBits = 1 << VeskoEnums.FunctionIsInternal
                c.inChannelType = VeskoEnums.ChannelType_Tic124LogicInput
                c.inChannel = i
                order[i] = members[i]
            }
            g.functionsOrder = order
            g.functionsCount = members.length
            g.operatorsBetweenFunctions = ops
            return g
        }
        function conditionRows(page) {
            return findChild(page, "listOfFunctions").count - 1
        }
        function addWithEditor(page) {
            var list = findChild(page, "listOfFunctions")
            var addRow = findChild(list, "addRow")
            tryCompare(addRow, "y", (list.count - 1) * addRow.height) // the row has settled
            mouseClick(findChild(page, "addFunctionBtn"))
            var editor = findChild(win, "InternalFunctionSettingsDialog")
            verify(editor)
            compare(editor.functionParent, VeskoEnums.FunctionParent_PdmGlobalFunction)
            tryCompare(editor, "opacity", 1)
            mouseClick(editor.saveButton)
            tryVerify(function() { return findChild(win, "InternalFunctionSettingsDialog") === null })
        }

        function test_globalAddsRows() {
            var g = globalWith([], 0x8000)
            var page = open(globalUrl, { parentFuncId: 50 })
            compare(conditionRows(page), 0)
            addWithEditor(page)
            compare(g.functionsCount, 1)
            compare(g.operatorsBetweenFunctions, 0x8000) // the first row sets no operator
            addWithEditor(page)
            compare(g.functionsCount, 2)
            compare(g.operatorsBetweenFunctions, 0x8001) // a new row joins with "И"
            tryCompare(findChild(page, "listOfFunctions"), "count", 3)
            var row1 = findChild(page, "conditionRow1")
            var combo = findChild(row1, "orAndComboBox")
            compare(combo.currentText, "И")
            DevSettings.pdm.functionsHasChanges = false
            combo.currentIndex = 0
            compare(g.operatorsBetweenFunctions, 0x8000)
            verify(DevSettings.pdm.functionsHasChanges)
            verify(findChild(row1, "itemTitle").text.indexOf("ВХОД PDM #1") === 0)

            var accepted = false
            page.onAccepted.connect(function() { accepted = true })
            close(page)
            verify(accepted) // however it is left
        }

        function test_globalRemoveAndMove() {
            var g = globalWith([60, 61, 62, 63], 0x5) // AND, OR, AND
            var page = open(globalUrl, { parentFuncId: 50 })
            compare(conditionRows(page), 4)
            mouseClick(findChild(findChild(page, "conditionRow2"), "upFuncBtn"))
            compare(g.functionsOrder.slice(0, 4), [60, 62, 61, 63])
            compare(g.operatorsBetweenFunctions & 0x7, 0x6) // the moved row keeps its operator
            tryVerify(function() { return findChild(page, "conditionRow0") !== null })
            mouseClick(findChild(findChild(page, "conditionRow0"), "deleteFuncBtn"))
            compare(g.functionsOrder.slice(0, 3), [62, 61, 63])
            compare(g.functionsCount, 3)
            compare(g.operatorsBetweenFunctions & 0x3, 0x3)
            compare(DevSettings.pdm.functions[60].configBits, 1 << VeskoEnums.FunctionIsInternal) // kept until an apply
            tryCompare(findChild(page, "listOfFunctions"), "count", 4)
            close(page)
        }

        function test_globalLimit() {
            var members = []
            for (var i = 0; i < 16; ++i)
                members.push(60 + i)
            globalWith(members, 0)
            var page = open(globalUrl, { parentFuncId: 50 })
            var list = findChild(page, "listOfFunctions")
            list.positionViewAtEnd()
            tryCompare(list, "atYEnd", true)
            mouseClick(findChild(page, "addFunctionBtn"))
            compare(win.infoTexts[win.infoTexts.length - 1],
                    "Лимит 16 строчек!\nНо вы можете вложить одну глобальную функцию в другую...")
            compare(findChild(win, "InternalFunctionSettingsDialog"), null)
            close(page)
        }
    }
}
