import QtQuick
import QtTest
import VESKO 1.0

// The counter editor on the kernel's PDM model: a new counter with a counting
// channel and a lock rule, the bounds of the three values, an existing counter
// written back unchanged, and a source of a type the page does not offer kept.
StandInWindow {
    id: win

    TestCase {
        name: "CounterEditor"
        when: windowShown

        readonly property string url: "qrc:/VESKO/qml/logicDialogs/CounterFunctionDialog.qml"

        function init() {
            win.kernel.loadDefaultPdmSettings(false)
            win.resetRecords()
        }
        function cleanupTestCase() {
            win.kernel.loadDefaultPdmSettings(false)
        }

        function open(props) {
            var page = win.createOverlay(url, props)
            verify(page)
            tryCompare(page, "opacity", 1)
            return page
        }
        function child(page, name) {
            var c = findChild(page, name)
            verify(c, name)
            return c
        }
        function rule(page, i, name) {
            return child(child(page, "ruleBlock" + i), name)
        }
        function saveAndClose(page) {
            var accepted = 0
            page.onAccepted.connect(function() { ++accepted })
            verify(page.saveButton.enabled)
            mouseClick(page.saveButton)
            compare(accepted, 1)
        }

        function test_newCounter() {
            var pdm = DevSettings.pdm
            var slot = win.createNewFuncId(pdm.functions)
            var page = open({ thisFunctionId: slot, isAddNew: true, countersCount: 3, listIndex: 4 })
            var name = child(page, "counterNameField")
            compare(name.text, "")
            verify(name.activeFocus)
            verify(!page.saveButton.enabled)
            compare(child(page, "increaseChannelTypeComboBox").currentIndex, 0)
            compare(child(page, "decreaseChannelTypeComboBox").currentIndex, 0)
            compare([child(page, "minimumValueSpinBox").value, child(page, "maxValueSpinBox").value,
                     child(page, "initialValueSpinBox").value], [0, 2, 0])
            verify(!child(page, "resetToMinCheckbox").checked)
            verify(child(page, "resetToMaxCheckbox").checked)
            compare(rule(page, 0, "overrideChannelTypeComboBox").currentIndex, 0)
            verify(!pdm.functionsHasChanges)

            name.text = "   "
            verify(!page.saveButton.enabled) // blanks only
            name.text = "Передача"
            name.textEdited()
            child(page, "increaseChannelTypeComboBox").currentIndex = 1 // PDM inputs
            compare(child(page, "increaseChannelComboBox").currentIndex, 0)
            compare(child(page, "increaseRiseOrFallEdgeComboBox").currentIndex, 1)
            // rule 2: hold at 5 while input 3 is on
            rule(page, 1, "overrideChannelTypeComboBox").currentIndex = 1
            rule(page, 1, "overrideChannelComboBox").currentIndex = 2
            rule(page, 1, "overrideTrueFalseComboBox").currentIndex = 1
            rule(page, 1, "overrideValueSpinBox").value = 5
            saveAndClose(page)

            var f = pdm.functions[slot]
            compare(f.functionName, "Передача")
            compare(f.configBits, (1 << 1) | (1 << 2) | (1 << 11))
            compare([f.inChannelType, f.inChannel, f.additionalInChannelType, f.additionalInChannel], [1, 0, 0, 0])
            compare(f.currentStateOveride_InChannelType, [0, 1, 0, 0])
            compare(f.functionsOrder.slice(0, 8), [0, 2, 0, 0, 0, 5, 0, 0])
            compare(f.operatorsBetweenFunctions, 0x0F)
            compare(f.additionalConstValueToCompareWith, 3)
            compare(f.listIndex, 4)
            verify(pdm.functionsHasChanges)
        }

        function test_helpButtons() {
            var slot = win.createNewFuncId(DevSettings.pdm.functions)
            var page = open({ thisFunctionId: slot, isAddNew: true })
            var names = ["eepromHelpButton", "rulesHelpButton", "increaseEdgeHelpButton"]
            for (var i = 0; i < names.length; ++i) {
                child(page, names[i]).clicked()
                var notice = findChild(win, "infoDialog")
                verify(notice, names[i])
                verify(notice.infoMessageText.length > 100)
                notice.destroy()
                tryVerify(function() { return findChild(win, "infoDialog") === null })
            }
            page.destroyBasicDialog()
        }

        function test_bounds() {
            var slot = win.createNewFuncId(DevSettings.pdm.functions)
            var page = open({ thisFunctionId: slot, isAddNew: true })
            var min = child(page, "minimumValueSpinBox")
            var max = child(page, "maxValueSpinBox")
            var start = child(page, "initialValueSpinBox")
            max.value = 250
            compare(max.value, 200)
            start.value = 150
            max.value = 100
            compare(start.value, 100) // the start follows the maximum down
            min.value = 150
            compare(min.value, 100)
            min.value = 40
            max.value = 10
            compare(max.value, 40)
            start.value = 5
            compare(start.value, 5) // below the minimum is allowed
            child(page, "eepromStateComboBox").currentIndex = 1
            compare(start.value, 0)
            verify(!start.enabled)
            page.destroyBasicDialog()
        }

        function counterAt(slot) {
            var f = DevSettings.pdm.functions[slot]
            f.configBits = (1 << 1) | (1 << 3)
            f.functionName = "Круги"
            f.constMinValueToCompareWith = 5
            f.constMaxValueToCompareWith = 10
            f.constValueToCompareWith = 7
            f.additionalConstValueToCompareWith = 2
            f.listIndex = 1
            return f
        }

        function test_existingWrittenBackUnchanged() {
            var f = counterAt(60)
            f.additionalInChannelType = 3
            f.additionalInChannel = 4
            f.currentStateOveride_InChannelType = [3, 0, 0, 0]
            var order = f.functionsOrder
            order[0] = 6
            order[4] = 9
            f.functionsOrder = order
            f.operatorsBetweenFunctions = 0x1E // rule 1 on an edge, the others empty
            var before = JSON.stringify(f.functionsOrder) + f.operatorsBetweenFunctions + f.configBits
            var page = open({ thisFunctionId: 60, isAddNew: false })
            compare([child(page, "minimumValueSpinBox").value, child(page, "maxValueSpinBox").value,
                     child(page, "initialValueSpinBox").value], [5, 10, 7])
            compare(child(page, "decreaseChannelComboBox").currentIndex, 4)
            compare(child(page, "decreaseRiseOrFallEdgeComboBox").currentIndex, 1)
            compare(rule(page, 0, "overrideModeComboBox").currentIndex, 1)
            compare(rule(page, 0, "overrideChannelComboBox").currentIndex, 6)
            saveAndClose(page)
            compare(JSON.stringify(f.functionsOrder) + f.operatorsBetweenFunctions + f.configBits, before)
            compare([f.constMinValueToCompareWith, f.constMaxValueToCompareWith, f.constValueToCompareWith], [5, 10, 7])
            compare([f.additionalInChannelType, f.additionalInChannel], [3, 4])
            compare([f.additionalConstValueToCompareWith, f.listIndex], [2, 1])
        }

        function test_unofferedTypeKept() {
            var f = counterAt(61)
            f.inChannelType = VeskoEnums.ChannelType_OutputOvercurrentFlag
            f.inChannel = 7
            f.currentStateOveride_InChannelType = [VeskoEnums.ChannelType_OutputOvercurrentFlag, 0, 0, 0]
            var page = open({ thisFunctionId: 61, isAddNew: false })
            compare(child(page, "increaseChannelTypeComboBox").currentIndex, 0)
            verify(!child(page, "increaseChannelComboBox").visible)
            compare(rule(page, 0, "overrideChannelTypeComboBox").currentIndex, 0)
            verify(!DevSettings.pdm.functionsHasChanges) // opening changes nothing
            page.destroyBasicDialog()
            compare(f.inChannelType, VeskoEnums.ChannelType_OutputOvercurrentFlag)

            page = open({ thisFunctionId: 61, isAddNew: false })
            saveAndClose(page)
            compare([f.inChannelType, f.inChannel], [VeskoEnums.ChannelType_OutputOvercurrentFlag, 7])
            compare(f.currentStateOveride_InChannelType[0], VeskoEnums.ChannelType_OutputOvercurrentFlag)

            // picking a type and then "Нет" clears a rule
            page = open({ thisFunctionId: 61, isAddNew: false })
            rule(page, 0, "overrideChannelTypeComboBox").currentIndex = 2
            rule(page, 0, "overrideChannelTypeComboBox").currentIndex = 0
            saveAndClose(page)
            compare(f.currentStateOveride_InChannelType[0], 0)
        }
    }
}
