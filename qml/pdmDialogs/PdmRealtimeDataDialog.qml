import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/Capitals.js" as Capitals
import "../utils/PdmRules.js" as Rules

// Page "Текущее состояние PDM": keeps the PDM's live-data loop running while it
// is open and shows the live values: temperature, total current and supply
// voltage in the header; outputs, inputs, global functions and counters, CAN
// data in four lists. Half a second without a live block veils the lists with
// "нет подключения"; the window's watchdog asks the PDM again.
BasicDialog {
    id: page
    objectName: "PdmRealtimeDataDialog"

    readonly property real listItemFontSize: 20 * AppStyle.pixelScale
    readonly property real headerItemFontSize: 0.9 * listItemFontSize
    readonly property real rowHeight: 45 * AppStyle.pixelScale
    readonly property PdmRealtimeData pdmRealtimeData: veskoKernel.pdmRealtimeData
    readonly property var pdmDescription: veskoKernel.pdmDescription
    readonly property PdmSettings pdm: DevSettings.pdm
    property bool isOnline: false

    readonly property real f: listItemFontSize
    readonly property bool linkOnline: veskoKernel.veskoStatus === VeskoEnums.VeskoOnline

    fullScreen: true
    headerIcon: "qrc:/VESKO/images/icons/settings/speed_white.svg"

    function bit(word, i) {
        return Rules.bit(word, i)
    }

    function updateAll() {
        listOfOutputs.model = emptyModel
        listOfInputs.model = emptyModel
        listOfGlobalFunctions.model = emptyModel
        inputsModel.clear()
        outputsModel.clear()
        pdmDataModel.clear()
        globalFunctionsModel.clear()
        canDataModel.clear()

        var functions = pdm.functions
        var slots = Math.min(MyDefines.max_PDM_FUNCTIONS_COUNT, functions.length)
        canDataModel.append({ canDataType: VeskoEnums.ChannelType_VeskoCanSensorsData, canDataName: "Vesko", idd: 0 })
        if (pdm.other.ecuProtocol > 0) {
            canDataModel.append({ canDataType: VeskoEnums.ChannelType_ECU_CanData, canDataName: "ECU", idd: 0 })
            var seen = {}
            var sensors = DevSettings.dash ? DevSettings.dash.sensors : []
            for (var s = 0; s < slots; ++s) {
                var fn = functions[s]
                if (!(fn.configBits & (1 << VeskoEnums.FunctionIsInternal))
                        || fn.inChannelType !== VeskoEnums.ChannelType_ECU_CanData || seen[fn.inChannel])
                    continue
                seen[fn.inChannel] = true
                var sensor = fn.inChannel < sensors.length ? sensors[fn.inChannel] : null
                canDataModel.append({ canDataType: VeskoEnums.ChannelType_ECU_CanData,
                                      canDataName: sensor ? sensor.shortSensorName : "--", idd: fn.inChannel })
            }
        }
        var digital = pdm.customCan.canDigitalInputs
        for (var d = 0; d < digital.length; ++d) {
            if (digital[d].isInputEnabled)
                canDataModel.append({ canDataType: VeskoEnums.ChannelType_CanbusDigitalInput,
                                      canDataName: Capitals.asWritten(digital[d].inputName), idd: d })
        }
        var analog = pdm.customCan.canAnalogInputs
        for (var a = 0; a < analog.length; ++a) {
            if (analog[a].isInputEnabled)
                canDataModel.append({ canDataType: VeskoEnums.ChannelType_CanbusInData,
                                      canDataName: Capitals.asWritten(analog[a].inputName), idd: a })
        }
        listCanDataFunctions.model = canDataModel

        var shown = (1 << VeskoEnums.FunctionIsGlobal) | (1 << VeskoEnums.FunctionIsCounter)
        for (var i = 0; i < slots; ++i) {
            var g = functions[i]
            if (!(g.configBits & shown))
                continue
            globalFunctionsModel.append({ idd: i, functionName: Capitals.asWritten(g.functionName),
                                          isCounter: g.configBits & (1 << VeskoEnums.FunctionIsCounter),
                                          counterValueIndex: Rules.counterIndex(g.additionalConstValueToCompareWith) })
        }

        pdmDataModel.append({ pdmDataName: "Температура", idd: VeskoEnums.PdmData_InternalTemp,
                              pdmDataValue: "boardTemperature", units: "С" })
        pdmDataModel.append({ pdmDataName: "Общий ток", idd: VeskoEnums.PdmData_TotalCurrent,
                              pdmDataValue: "totalCurrent", units: "А" })
        pdmDataModel.append({ pdmDataName: "Напряжение", idd: VeskoEnums.PdmData_BattVoltage,
                              pdmDataValue: "battVoltage", units: "В" })

        var inputs = pdm.inputs
        Rules.namedFirst(pdmDescription["inputsCount"], function(k) { return inputs[k].inputName })
            .forEach(function(k) { inputsModel.append({ idd: k }) })
        var outputs = pdm.outputs
        Rules.namedFirst(pdmDescription["outputsCount"], function(k) { return outputs[k].outputName })
            .forEach(function(k) { outputsModel.append({ idd: k }) })

        listOfOutputs.model = outputsModel
        listOfInputs.model = inputsModel
        listOfGlobalFunctions.model = globalFunctionsModel
    }

    function apply(step) {
        isOnline = step.isOnline
        if (step.queueStart)
            veskoKernel.sendToVeskoQueue(VeskoEnums.CommandMessage, VeskoEnums.PdmStartRealTimeDataLoop, 1)
        if (step.startWatchdog)
            pdmStartRealtimeTimer.start()
        if (step.stopWatchdog)
            pdmStartRealtimeTimer.stop()
        if (step.restartWatchdog) {
            onlineTimer.restart()
            pdmStartRealtimeTimer.restart()
            pdmStartRealtimeTimer.errors = 0
        }
    }

    function restartTimer() {
        apply(Rules.onlineStep(isOnline, "block", linkOnline))
    }

    function statusChanged() {
        apply(Rules.onlineStep(isOnline, "status", linkOnline))
    }

    Connections {
        target: veskoKernel
        function onNewConfigDownloadedFromVesko() { page.updateAll() }
        function onVeskoStatusChangedSignal() { page.statusChanged() }
        function onNewPdmRealtimeDataRecieved() { page.restartTimer() }
    }
    Connections {
        target: vesko
        function onApplicationActive() { page.statusChanged() }
    }

    Timer {
        id: onlineTimer
        objectName: "onlineTimer"
        interval: 500
        repeat: true
        running: true
        onTriggered: page.apply(Rules.onlineStep(page.isOnline, "silence", page.linkOnline))
    }

    Component.onCompleted: {
        dialogTitle.text = "Текущее состояние PDM"
        veskoKernel.isPdmRealtimeModeOn = true
        updateAll()
        // the opener's start command may be lost: the watchdog asks again
        if (linkOnline) {
            pdmStartRealtimeTimer.interval = 1000
            pdmStartRealtimeTimer.restart()
        }
    }
    Component.onDestruction: {
        veskoKernel.isPdmRealtimeModeOn = false
        pdmStartRealtimeTimer.stop()
        if (linkOnline)
            veskoKernel.sendToVeskoQueue(VeskoEnums.CommandMessage, VeskoEnums.PdmStartRealTimeDataLoop, 0)
    }

    ListModel { id: outputsModel }
    ListModel { id: inputsModel }
    ListModel { id: globalFunctionsModel }
    ListModel { id: pdmDataModel }
    ListModel { id: canDataModel }
    ListModel { id: emptyModel }

    // ---- building blocks of the lists ----
    component Lamp: Item {
        property bool active: false
        // false: what the lamp last showed is not known to hold now (grey)
        property bool current: true
        property string color: active && current ? "green" : "gray"
        width: page.f * 5 / 1.5
        height: page.rowHeight
        Rectangle {
            anchors.centerIn: parent
            width: page.rowHeight / 3
            height: width
            radius: width / 2
            opacity: 0.5
            color: parent.color
        }
    }

    // a value a little too long for its column shrinks
    component Cell: BasicLabel {
        height: page.rowHeight
        font.pixelSize: page.f
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: Math.max(1, Math.floor(0.7 * page.f))
        horizontalAlignment: Text.AlignLeft
        textFormat: Text.PlainText
    }

    // a name a little too long for its column shrinks before it is cut; the
    // user's names are shown as they are written
    component NameCell: Cell {
        width: 15 / 1.5 * page.f
        font.capitalization: Font.MixedCase
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: Math.max(1, Math.floor(0.8 * page.f))
        elide: Text.ElideRight
    }

    component HeaderCell: BasicLabel {
        height: page.rowHeight * 0.85
        font.pixelSize: page.headerItemFontSize
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: Math.max(1, Math.floor(0.6 * page.headerItemFontSize))
        horizontalAlignment: Text.AlignLeft
        textFormat: Text.PlainText
    }

    // the shade at the right edge of a list's header and rows
    component EdgeShade: Rectangle {
        property string from: "#F4F5F7"
        anchors.right: parent.right
        width: 15 * AppStyle.pixelScale
        height: parent.height
        opacity: 0.1
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: from }
            GradientStop { position: 1; color: "black" }
        }
    }

    component ListRow: Rectangle {
        width: ListView.view ? ListView.view.width : 0
        height: page.rowHeight
        color: "#F4F5F7"
        border.width: 1
        border.color: "#ecedef"
        clip: true
    }

    component ListHeader: Rectangle {
        height: page.rowHeight * 0.85
        color: "#d5d5d5"
        z: 2
    }

    component LiveList: ListView {
        clip: true
        cacheBuffer: page.rowHeight * 50
        boundsBehavior: Flickable.StopAtBounds
        headerPositioning: ListView.OverlayHeader
    }

    // ---- header values ----
    // Two columns filled top to bottom: the cell at the bottom right stays
    // free for the header's count of used operations.
    Item {
        id: headerValues
        objectName: "headerValues"
        parent: page.header
        x: 0.45 * parent.width
        width: parent.width / 2
        height: 0.95 * parent.height
        anchors.bottom: parent.bottom

        Grid {
            anchors.fill: parent
            columns: 2
            rows: 2
            flow: Grid.TopToBottom
            Repeater {
                model: pdmDataModel
                delegate: Item {
                    required property string pdmDataName
                    required property int idd
                    required property string pdmDataValue
                    required property string units
                    width: headerValues.width / 2
                    height: headerValues.height / 2
                    MyRow {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 0.4 * headerValues.width
                        height: 0.475 * headerValues.height
                        rightPadding: leftPadding / 2
                        BasicLabel {
                            width: 11 / 1.5 * page.f
                            height: parent.height
                            color: "white"
                            font.pixelSize: page.f
                            text: pdmDataName
                        }
                        BasicLabel {
                            objectName: "headerValue" + idd
                            width: 4 / 1.5 * page.f
                            height: parent.height
                            // greyed, like the lists, while no fresh block comes
                            color: page.isOnline ? "white" : "#9a9a9a"
                            font.pixelSize: page.f
                            text: page.pdmRealtimeData ? Rules.headerValue(idd, page.pdmRealtimeData[pdmDataValue], units) : ""
                        }
                    }
                }
            }
        }
    }

    Rectangle {
        id: contentArea
        parent: page.backgroundItem
        anchors.fill: parent
        color: "#F4F5F7"

        // ---- outputs ----
        LiveList {
            id: listOfOutputs
            objectName: "listOfOutputs"
            width: 0.48 * contentArea.width
            height: contentArea.height

            header: ListHeader {
                width: listOfOutputs.width
                MyRow {
                    id: outputsHeaderRow
                    anchors.fill: parent
                    HeaderCell {
                        width: 15 / 1.5 * page.f
                        text: "Выход PDM"
                        onWidthChanged: outputsHeaderRow.calcSpacing()
                    }
                    HeaderCell { width: 9 / 1.5 * page.f; text: "Пин" }
                    HeaderCell { width: 5 / 1.5 * page.f; text: "Ток" }
                    HeaderCell { width: 5 / 1.5 * page.f; text: "Сост."; horizontalAlignment: Text.AlignHCenter }
                    HeaderCell { width: 0.4 * 15 / 1.5 * page.f; text: "Загрузка"; horizontalAlignment: Text.AlignHCenter }
                }
                EdgeShade { from: "#d5d5d5" }
            }

            delegate: ListRow {
                id: outputRow
                objectName: "liveOutput" + idd
                required property int idd
                readonly property PdmOutputSettings output: page.pdm.outputs[idd]
                readonly property bool isPwm: page.bit(output.configBits, VeskoEnums.OutputPwmModeActive)
                readonly property var live: page.pdmRealtimeData
                readonly property var bar: Rules.loadBar(isPwm, live.outputsCurrent[idd], live.pwmDuties[idd],
                                                         page.pdmDescription["outputsRecommendedCurrent"][idd])

                MyRow {
                    id: outputCells
                    anchors.fill: parent
                    NameCell {
                        objectName: "outputName"
                        text: outputRow.output.outputName
                    }
                    Cell { width: 9 / 1.5 * page.f; text: page.pdmDescription["outputPins"][outputRow.idd] }
                    Cell {
                        objectName: "outputCurrent"
                        width: 4 / 1.5 * page.f
                        text: Rules.outputCurrent(outputRow.live.outputsCurrent[outputRow.idd])
                    }
                    Lamp {
                        objectName: "outputLamp"
                        color: Rules.outputLampColor(outputRow.live.outputsState, outputRow.live.outputsOvercurrentFlags,
                                                     outputRow.live.outputsFaultFlags, outputRow.idd)
                        onWidthChanged: outputCells.calcSpacing()
                    }
                    Item {
                        width: 0.4 * 15 / 1.5 * page.f
                        height: page.rowHeight
                        Rectangle {
                            id: track
                            objectName: "loadBar"
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width
                            height: page.rowHeight / 3
                            color: "gray"
                            Rectangle {
                                objectName: "loadFill"
                                width: outputRow.bar.fraction * track.width
                                height: track.height
                                color: outputRow.bar.color
                            }
                            BasicLabel {
                                anchors.centerIn: parent
                                font.pixelSize: 18 * AppStyle.pixelScale
                                text: "%"
                                visible: outputRow.isPwm
                            }
                        }
                    }
                }
                EdgeShade {}
            }
        }

        // ---- inputs ----
        LiveList {
            id: listOfInputs
            objectName: "listOfInputs"
            x: listOfOutputs.width
            width: 0.27 * contentArea.width
            height: contentArea.height

            header: ListHeader {
                width: listOfInputs.width
                MyRow {
                    id: inputsHeaderRow
                    anchors.fill: parent
                    leftPadding: 20 * AppStyle.pixelScale
                    HeaderCell {
                        width: 15 / 1.5 * page.f
                        text: "Вход PDM"
                        onWidthChanged: inputsHeaderRow.calcSpacing()
                    }
                    HeaderCell { width: 3 / 1.5 * page.f; text: "Пин" }
                    HeaderCell { width: 7 / 1.5 * page.f; text: "Сост."; horizontalAlignment: Text.AlignHCenter }
                }
                EdgeShade { from: "#d5d5d5" }
            }

            delegate: ListRow {
                id: inputsListItem
                objectName: "liveInput" + idd
                required property int idd
                readonly property int curIndex: idd
                readonly property string name: page.pdm.inputs[idd].inputName

                MyRow {
                    id: inputCells
                    anchors.fill: parent
                    leftPadding: 20 * AppStyle.pixelScale
                    NameCell {
                        text: inputsListItem.name !== "" ? inputsListItem.name : "------"
                    }
                    Cell { width: 3 / 1.5 * page.f; text: page.pdmDescription["inputsPins"][inputsListItem.curIndex] }
                    Lamp {
                        objectName: "inputLamp"
                        active: page.bit(page.pdmRealtimeData.inputsState, inputsListItem.curIndex)
                        onWidthChanged: inputCells.calcSpacing()
                    }
                }
                EdgeShade {}
            }
        }

        // ---- global functions and counters ----
        LiveList {
            id: listOfGlobalFunctions
            objectName: "listOfGlobalFunctions"
            width: contentArea.width - listOfInputs.width - listOfOutputs.width
            x: contentArea.width - width
            height: contentArea.height / 2

            header: ListHeader {
                width: listOfGlobalFunctions.width
                MyRow {
                    anchors.fill: parent
                    leftPadding: 20 * AppStyle.pixelScale
                    HeaderCell { width: 15 / 1.5 * page.f; text: "Условия/Счетчики" }
                    HeaderCell { width: 5 / 1.5 * page.f; text: "Сост." }
                }
            }

            delegate: ListRow {
                id: functionListItem
                objectName: "liveFunction" + idd
                required property int idd
                required property string functionName
                required property int isCounter
                required property int counterValueIndex
                readonly property int curIndex: idd

                MyRow {
                    id: functionCells
                    anchors.fill: parent
                    leftPadding: 15 * AppStyle.pixelScale
                    Cell {
                        objectName: "functionLabel"
                        width: (functionListItem.isCounter ? 20 : 16) / 1.5 * page.f
                        elide: Text.ElideMiddle
                        // in capitals but for the names, which show as written
                        font.capitalization: Font.MixedCase
                        text: Capitals.shown(functionListItem.isCounter
                              ? Rules.counterText(functionListItem.functionName, functionListItem.counterValueIndex,
                                                  page.pdmRealtimeData.countersValue)
                              : functionListItem.functionName)
                    }
                    Lamp {
                        id: functionLamp
                        objectName: "functionLamp"
                        visible: !functionListItem.isCounter
                        function updateState() {
                            if (visible)
                                active = page.pdmRealtimeData.getFuncState(functionListItem.curIndex)
                        }
                        onWidthChanged: functionCells.calcSpacing()
                    }
                }
                Connections {
                    target: veskoKernel
                    function onNewPdmRealtimeDataRecieved() { functionLamp.updateState() }
                }
            }
        }

        // ---- CAN data ----
        LiveList {
            id: listCanDataFunctions
            objectName: "listCanDataFunctions"
            width: listOfGlobalFunctions.width
            x: contentArea.width - width
            y: contentArea.height - height
            height: contentArea.height / 2
            model: emptyModel

            header: ListHeader {
                width: listCanDataFunctions.width
                MyRow {
                    anchors.fill: parent
                    leftPadding: 20 * AppStyle.pixelScale
                    HeaderCell { width: 15 / 1.5 * page.f; text: "Can Bus" }
                    HeaderCell { width: 5 / 1.5 * page.f; text: "Сост." }
                }
            }

            delegate: ListRow {
                id: canDataListItem
                objectName: "liveCan" + index
                required property int index
                required property int canDataType
                required property string canDataName
                required property int idd
                readonly property bool hasLamp: canDataType === VeskoEnums.ChannelType_CanbusDigitalInput
                    || (canDataType === VeskoEnums.ChannelType_VeskoCanSensorsData && canDataName === "Vesko")
                    || (canDataType === VeskoEnums.ChannelType_ECU_CanData && canDataName === "ECU")

                MyRow {
                    id: canCells
                    anchors.fill: parent
                    leftPadding: 15 * AppStyle.pixelScale
                    Cell {
                        id: canLabel
                        objectName: "canLabel"
                        width: (canDataListItem.hasLamp ? 16 : 20) / 1.5 * Math.floor(page.f)
                        elide: Text.ElideMiddle
                        // in capitals but for the names of the inputs, which show as written
                        font.capitalization: Font.MixedCase
                        property string composed: canDataListItem.canDataType === VeskoEnums.ChannelType_CanbusInData
                              ? canDataListItem.canDataName + "   " + page.pdmRealtimeData.pdmCAN_AI[canDataListItem.idd]
                              : canDataListItem.canDataName
                        text: Capitals.shown(composed)
                        function updateState() {
                            var live = page.pdmRealtimeData
                            var item = canDataListItem
                            switch (item.canDataType) {
                            case VeskoEnums.ChannelType_VeskoCanSensorsData:
                            case VeskoEnums.ChannelType_CanbusDigitalInput:
                                composed = item.canDataName
                                break
                            case VeskoEnums.ChannelType_ECU_CanData:
                                composed = item.idd > 0 ? item.canDataName + "   " + live.ecuSensors[item.idd] : item.canDataName
                                break
                            case VeskoEnums.ChannelType_CanbusInData:
                                composed = item.canDataName + "   " + live.pdmCAN_AI[item.idd]
                                break
                            default:
                                break
                            }
                        }
                    }
                    Lamp {
                        id: canDIIndicator
                        objectName: "canDIIndicator"
                        visible: canDataListItem.hasLamp
                        // the PDM's word on the dash, the ECU and the CAN inputs holds only
                        // while its blocks come: offline the lamps are grey
                        current: page.isOnline
                        function updateState() {
                            if (!visible)
                                return
                            var live = page.pdmRealtimeData
                            switch (canDataListItem.canDataType) {
                            case VeskoEnums.ChannelType_VeskoCanSensorsData:
                                active = page.bit(live.pdmFlags, VeskoEnums.IsVeskoOnline_PdmFlag)
                                break
                            case VeskoEnums.ChannelType_ECU_CanData:
                                active = page.bit(live.pdmFlags, VeskoEnums.IsEcuOnline_PdmFlag)
                                break
                            default:
                                active = page.bit(live.pdmCAN_DI, canDataListItem.idd)
                                break
                            }
                        }
                        onWidthChanged: canCells.calcSpacing()
                    }
                }
                Connections {
                    target: veskoKernel
                    function onNewPdmRealtimeDataRecieved() {
                        canLabel.updateState()
                        canDIIndicator.updateState()
                    }
                }
            }
        }

        // ---- the veil while no live block comes ----
        Rectangle {
            objectName: "offlineVeil"
            anchors.fill: parent
            z: 10
            color: "#d2d2d2"
            opacity: 0.5
            visible: !page.isOnline
        }
        // a band under the words keeps them clear of the rows' texts; it runs
        // across the whole width and fades out above and below, so that no
        // edge of it ends across a row's figure
        Rectangle {
            objectName: "offlineBand"
            anchors.verticalCenter: offlineText.verticalCenter
            width: parent.width
            height: 2.2 * offlineText.contentHeight
            z: 10
            opacity: 0.9
            visible: offlineText.visible
            gradient: Gradient {
                GradientStop { position: 0; color: "#00d2d2d2" }
                GradientStop { position: 0.25; color: "#d2d2d2" }
                GradientStop { position: 0.75; color: "#d2d2d2" }
                GradientStop { position: 1; color: "#00d2d2d2" }
            }
        }
        BasicLabel {
            id: offlineText
            objectName: "offlineText"
            anchors.centerIn: parent
            z: 10
            font.pixelSize: page.f * 2
            color: "#333"
            text: "нет подключения"
            visible: !page.isOnline
        }
    }
}
