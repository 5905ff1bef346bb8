import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/Capitals.js" as Capitals
import "../utils/Keypads.js" as Keypads
import "../utils/TextLimits.js" as TextLimits

// Settings page "Кнопки": the buttons of one CAN keypad, each with its name and
// the conditions that light its green, blue and red lamps. On a PDM keypad the
// conditions are PDM logic slots, made and edited with the condition editor; on
// a dash keypad the lamps index the dash's own store and are shown, named and
// removed here, not edited. Everything is written into the keypad record at
// once; "Применить" sends it.
BasicDialog {
    id: page
    objectName: "KeypadButtonsSettingsDialog"

    property var keypads: DevSettings.pdm.keypads
    property int keypadIndex: 0
    property bool isDash: false
    property bool isCanControlLeds: true
    readonly property var keypadSettings: keypads && keypadIndex >= 0 && keypadIndex < keypads.length
                                          ? keypads[keypadIndex] : null
    // false while updateAll rebuilds the rows
    property bool inited: false

    // a button name is kept in 31 bytes of UTF-8
    readonly property int nameBytes: TextLimits.fieldCapacity(32)
    readonly property real s: AppStyle.pixelScale
    readonly property string editorUrl: "qrc:/VESKO/qml/logicDialogs/InternalFunctionSettingsDialog.qml"

    fullScreen: true
    headerIcon: "qrc:/VESKO/images/icons/settings/button_white.svg"
    applyButtonRight.visible: isDash ? DevSettings.dash.hasChanges : DevSettings.pdm.hasChanges
    applyButtonRight.onClicked: {
        if (page.isDash)
            veskoKernel.applyNewVeskoSettings()
        else
            veskoKernel.applyNewPdmSettings()
    }

    function updateAll() {
        inited = false
        buttonsModel.clear()
        var count = keypadSettings ? Keypads.buttonCount(keypadSettings.keypadType) : 0
        for (var n = 0; n < count; ++n)
            buttonsModel.append({ btnBitMask: 1 << n })
        inited = true
    }

    function markHasChanges() {
        if (isDash)
            DevSettings.dash.extra.keypadsHasChanges = true
        else
            DevSettings.pdm.keypadsHasChanges = true
    }

    function markFunctionsHasChanges() {
        if (isDash)
            DevSettings.dash.extra.functionsHasChanges = true
        else
            DevSettings.pdm.functionsHasChanges = true
    }

    function showCannotControlLedsMessage() {
        createDialog({ dialogTitle: "Внимание", dialogText: Keypads.cannotControlLedsText(isDash) })
    }

    function showInternalFunctionDialog(color, btnIndex) {
        if (!isCanControlLeds) {
            showCannotControlLedsMessage()
            return
        }
        if (isDash) {
            createDialog({ dialogTitle: "Внимание", dialogText: "В разработке" })
            return
        }
        createOverlay(editorUrl, Keypads.editorProps(keypadIndex, btnIndex, color,
                                                     Keypads.lampOf(keypadSettings, color, btnIndex),
                                                     VeskoEnums.FunctionParent_PdmKeypad))
    }

    function deleteLamp(color, btnIndex) {
        var w = Keypads.lampCleared(keypadSettings, color, btnIndex)
        for (var key in w)
            keypadSettings[key] = w[key]
        markHasChanges()
        markFunctionsHasChanges()
    }

    function lampText(lamp) {
        return Keypads.lampDescription(isDash, lamp, veskoKernel.deviceId === VeskoEnums.Device_Vesko7,
                                       function(slot) { return Capitals.plain(getPdmFunctionDescription(slot)) },
                                       function(slot) { return veskoKernel.logic.get_func_description(slot) })
    }

    function writeName(n, name) {
        keypadSettings.buttonsNames = Keypads.withEntry(keypadSettings.buttonsNames, n, name)
        markHasChanges()
    }

    Connections {
        target: veskoKernel
        function onNewConfigDownloadedFromVesko() { page.updateAll() }
    }

    Component.onCompleted: {
        dialogTitle.text = "Кнопки, здесь можно здать условия работы ламп"
        updateAll()
    }

    ListModel { id: buttonsModel }

    Rectangle {
        parent: page.backgroundItem
        anchors.fill: parent
        color: "#F4F5F7"

        ListView {
            id: listOfButtons
            objectName: "listOfButtons"
            anchors.fill: parent
            clip: true
            cacheBuffer: 150 * AppStyle.basicRowHeight
            boundsBehavior: Flickable.StopAtBounds
            model: buttonsModel
            ScrollBar.vertical: ScrollBar {}

            delegate: Rectangle {
                id: buttonRow
                objectName: "buttonRow" + index

                required property int index
                required property int btnBitMask

                width: listOfButtons.width
                height: 3 * AppStyle.basicRowHeight
                color: "#F4F5F7"
                border.width: 1
                border.color: "lightGray"

                Item {
                    id: nameCell
                    width: 0.3 * parent.width
                    height: parent.height

                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        anchors.bottom: nameField.top
                        anchors.bottomMargin: 20 * page.s
                        color: "#1a1a1a"
                        font.family: AppStyle.fontFamily
                        font.pixelSize: listOfButtons.width / 45
                        textFormat: Text.PlainText
                        text: "Кнопка #" + (buttonRow.index + 1)
                    }
                    MyTextField {
                        id: nameField
                        objectName: "buttonNameField"
                        anchors.centerIn: parent
                        width: Math.min(13 * font.pixelSize, 0.9 * nameCell.width)
                        placeholderText: "название кнопки"
                        maximumLength: page.nameBytes
                        enabled: false
                        Component.onCompleted: {
                            text = page.keypadSettings.buttonsNames[buttonRow.index]
                            enabled = true
                        }
                        onTextChanged: {
                            if (!enabled || !page.inited)
                                return
                            var stored = page.keypadSettings.buttonsNames[buttonRow.index]
                            var kept = TextLimits.refuse(stored, text, page.nameBytes)
                            if (kept !== text) {
                                text = kept
                                return
                            }
                            if (kept !== stored)
                                page.writeName(buttonRow.index, kept)
                        }
                    }
                }

                Item {
                    id: lampsGrid
                    readonly property real topMargin: 10 * page.s
                    readonly property real lineHeight: (height - 2 * topMargin) / 3
                    readonly property real spacing: 20 * page.s
                    readonly property real captionWidth: 25 * 13 / 1.5 * page.s
                    readonly property real swatchSize: (height - 2 * topMargin) / 9
                    readonly property real buttonWidth: 0.7 * lineHeight * 1.3
                    anchors.left: nameCell.right
                    anchors.right: parent.right
                    anchors.rightMargin: topMargin
                    y: topMargin
                    height: parent.height - 2 * topMargin

                    Repeater {
                        model: Keypads.lamps
                        delegate: Item {
                            id: lampLine
                            objectName: "lamp_" + modelData.colour

                            required property int index
                            required property var modelData
                            readonly property var lamp: page.keypadSettings
                                                        ? Keypads.lampOf(page.keypadSettings, modelData.colour, buttonRow.index)
                                                        : ({ active: false, slot: 0 })

                            y: index * lampsGrid.lineHeight
                            width: lampsGrid.width
                            height: lampsGrid.lineHeight

                            Row {
                                anchors.fill: parent
                                spacing: lampsGrid.spacing

                                BasicLabel {
                                    width: lampsGrid.captionWidth
                                    height: parent.height
                                    horizontalAlignment: Text.AlignRight
                                    font.pixelSize: 0.8 * AppStyle.basicFontSize
                                    text: lampLine.modelData.caption
                                }
                                Rectangle {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: lampsGrid.swatchSize
                                    height: width
                                    radius: width / 2
                                    color: lampLine.modelData.swatch
                                    opacity: 0.5
                                }
                                BasicButton {
                                    objectName: "editLamp"
                                    anchors.verticalCenter: parent.verticalCenter
                                    height: 0.7 * parent.height
                                    width: lampsGrid.buttonWidth
                                    color: page.isCanControlLeds ? "#2385b2" : "#999"
                                    icon.source: "qrc:/VESKO/images/icons/settings/settings_white.svg"
                                    onClicked: page.showInternalFunctionDialog(lampLine.modelData.colour, buttonRow.index)
                                }
                                BasicButton {
                                    objectName: "deleteLamp"
                                    anchors.verticalCenter: parent.verticalCenter
                                    height: 0.7 * parent.height
                                    width: lampsGrid.buttonWidth
                                    color: "#E24147"
                                    icon.source: "qrc:/VESKO/images/icons/delete.svg"
                                    enabled: lampLine.lamp.active
                                    onClicked: page.deleteLamp(lampLine.modelData.colour, buttonRow.index)
                                }
                                Text {
                                    objectName: "lampDescription"
                                    width: lampsGrid.width - lampsGrid.captionWidth - lampsGrid.swatchSize
                                           - 2 * lampsGrid.buttonWidth - 4 * lampsGrid.spacing
                                    height: parent.height
                                    verticalAlignment: Text.AlignVCenter
                                    horizontalAlignment: Text.AlignLeft
                                    wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                                    // a long condition takes a second line at a smaller size before it is cut
                                    fontSizeMode: Text.Fit
                                    minimumPixelSize: Math.max(1, Math.floor(17 * page.s))
                                    elide: Text.ElideRight
                                    font.family: AppStyle.fontFamily
                                    font.pixelSize: 23 * page.s
                                    color: "#1a1a1a"
                                    textFormat: Text.PlainText
                                    text: page.lampText(lampLine.lamp)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
