import QtQuick
import QtTest
import VESKO 1.0
import "shellprefs.js" as ShellPrefs
import "../../qml/utils/Capitals.js" as Capitals

// The main window's logic helpers over the kernel's PDM model: the store passes
// from QML as it is, the texts follow the model, a full store shows the limit notice.
TestCase {
    id: tc
    name: "LogicWindowHelpers"
    when: windowShown

    property var window: null

    function initTestCase() {
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        tryVerify(function() { return window.contentItem.width > 0 })
    }
    function cleanupTestCase() {
        if (window)
            window.destroy()
        window = null
        wait(0)
        ShellPrefs.reset(AppSettings)
    }
    function cleanup() {
        DevSettings.pdm.reloadFromStruct() // the stored block again
    }

    function infoDialogs() {
        var found = []
        var kids = window.contentItem.children
        for (var i = 0; i < kids.length; ++i) {
            if (kids[i].objectName === "infoDialog")
                found.push(kids[i])
        }
        return found
    }

    function test_textsFollowTheModel() {
        var f = DevSettings.pdm.functions
        f[20].configBits = 1 << VeskoEnums.FunctionIsInternal
        f[20].inChannelType = VeskoEnums.ChannelType_Tic124LogicInput
        f[20].inChannel = 1
        DevSettings.pdm.inputs[1].inputName = "Фары"
        // the name marked: in capitals the program's words only
        compare(Capitals.plain(window.getPdmFunctionDescription(20)), "вход PDM #2(Фары) активен")
        compare(Capitals.shown(window.getPdmFunctionDescription(20)), "ВХОД PDM #2(Фары) АКТИВЕН")
        compare(window.getChannelName(VeskoEnums.ChannelType_Tic124LogicInput, 1), "PDM: вход #2(Фары)")

        f[21].configBits = 1 << VeskoEnums.FunctionIsGlobal
        var order = f[21].functionsOrder
        order[0] = 20
        f[21].functionsOrder = order
        f[21].functionsCount = 1
        verify(Capitals.shownRich(window.getGlobalFuncDescription(DevSettings.pdm.functions, 21))
               .indexOf("[ВХОД PDM #2(Фары) АКТИВЕН] = ДА") > 0)

        f[22].configBits = 1 << VeskoEnums.FunctionIsCounter
        f[22].constMaxValueToCompareWith = 9
        verify(window.getCounterDescription(DevSettings.pdm.functions, 22).indexOf("</font>9") > 0)
    }

    function test_freeSlot() {
        var f = DevSettings.pdm.functions
        var first = window.createNewFuncId(f)
        verify(first >= 0)
        compare(window.createNewFuncId(f), first)
        compare(infoDialogs().length, 0)

        for (var i = 0; i < f.length; ++i)
            f[i].configBits = 1 << VeskoEnums.FunctionIsGlobal
        compare(window.createNewFuncId(DevSettings.pdm.functions), -1)
        var notices = infoDialogs()
        compare(notices.length, 1)
        compare(notices[0].infoMessageText, "Лимит доступного количества функций исчерпан, 200")
        notices[0].destroy()
    }
}
