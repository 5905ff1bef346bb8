import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../../utils/SkinMath.js" as SkinMath

// The dash's home screen: a still preview of the dash's own screen in the
// current skin mode, one page per mode, rebuilt on every mode announcement.
// Plus and minus change how many cells the current mode shows; the footer
// names the client version, the dash's serial number and its network.
StackView {
    id: dashVeskoSkinStack
    objectName: "DashVeskoSkin"

    property int currMode: 0
    readonly property int currModeCellsCountIndex: currMode + VeskoEnums.Mode_0_CellsCount
    // kept for the pages' sake: the positions shown are those of the kernel's current skin
    readonly property int thisSkinNum: 0
    // the stored count of the current mode in the current skin (-1: none)
    readonly property int cellsCount: SkinMath.cellsCount(DevSettings.dash.commonSettings.skinsSettings,
                                                          veskoKernel.curSkinNum, currMode)
    readonly property var countButtons: SkinMath.countButtons(currMode, cellsCount)

    anchors.fill: parent

    Component { id: mainPage; DashVeskoMain {} }
    Component { id: roundPage; DashVeskoRound {} }
    Component { id: tablePage; DashVeskoTable {} }
    Component { id: peaksPage; DashVeskoPeaks {} }
    Component { id: razgonPage; DashVeskoRazgon {} }

    function pageOf(mode) {
        switch (mode) {
        case 1: return roundPage
        case 2: return tablePage
        case 3: return peaksPage
        case 4: return razgonPage
        }
        return mainPage
    }

    function currSkinModeChanged(modeIndex) {
        if (depth === 0)
            push(pageOf(modeIndex), {}, StackView.Immediate)
        else
            replace(null, pageOf(modeIndex))
        currMode = modeIndex
        mainMenuLeft.listButton.title = "Режим " + (modeIndex + 1)
    }

    // Plus and minus of the gauge modes: one cell more or less.
    function list_right_clicked() { veskoKernel.saveNewSkinSettings(currModeCellsCountIndex, cellsCount + 1) }
    function list_left_clicked() { veskoKernel.saveNewSkinSettings(currModeCellsCountIndex, cellsCount - 1) }
    // Plus and minus of the other modes: through 6, 8, 12 and 15.
    function table_plus_clicked() {
        veskoKernel.saveNewSkinSettings(currModeCellsCountIndex, SkinMath.countButtons(currMode, cellsCount).plusValue)
    }
    function table_minus_clicked() {
        veskoKernel.saveNewSkinSettings(currModeCellsCountIndex, SkinMath.countButtons(currMode, cellsCount).minusValue)
    }

    function countTapped(plus) {
        var b = SkinMath.countButtons(currMode, cellsCount)
        if (!(plus ? b.plus : b.minus))
            return
        if (currMode === 0 || currMode === 1) {
            if (plus) list_right_clicked(); else list_left_clicked()
        } else {
            if (plus) table_plus_clicked(); else table_minus_clicked()
        }
    }

    Connections {
        target: veskoKernel
        function onSkinModeChanged(modeIndex) { dashVeskoSkinStack.currSkinModeChanged(modeIndex) }
    }
    Component.onCompleted: currSkinModeChanged(veskoKernel.curSkinMode)

    Repeater {
        model: 2
        Item {
            id: countButton
            required property int index
            readonly property bool isPlus: index === 0
            objectName: isPlus ? "plusButton" : "minusButton"
            parent: dashVeskoSkinStack
            // sized by the preview, as its cells are: the circle keeps clear
            // of the bottom row's values at every window size
            readonly property real k: dashVeskoSkinStack.width / 1280
            z: 10
            width: 100 * k
            height: 179 * k
            x: isPlus ? dashVeskoSkinStack.width - width : 0
            y: dashVeskoSkinStack.height - 0.8 * height
            visible: isPlus ? dashVeskoSkinStack.countButtons.plus : dashVeskoSkinStack.countButtons.minus

            Rectangle {
                width: 80 * countButton.k
                height: width
                radius: width / 2
                anchors.centerIn: icon
                color: "black"
                border.color: "white"
                border.width: 4 * countButton.k
                opacity: 0.5
            }
            Image {
                id: icon
                x: (countButton.width - width) / 2
                width: 40 * countButton.k
                height: (countButton.isPlus ? 40 : 11.78) * countButton.k
                y: (countButton.height - height) / 3
                sourceSize.width: Math.max(1, Math.ceil(width))
                source: countButton.isPlus ? "qrc:/VESKO/images/icons/plus.svg" : "qrc:/VESKO/images/icons/minus.svg"
            }
            MouseArea {
                anchors.fill: parent
                onClicked: dashVeskoSkinStack.countTapped(countButton.isPlus)
            }
        }
    }

    BasicLabel {
        id: clientVerLabel
        parent: dashVeskoSkinStack
        z: 999
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: contentWidth
        color: "white"
        font.pixelSize: SkinMath.px(17 * scaleX)
        text: "версия клиента: v" + veskoKernel.veskoClientVersion
    }
    BasicLabel {
        id: serialNumLbl
        parent: dashVeskoSkinStack
        z: 999
        anchors.right: clientVerLabel.left
        anchors.rightMargin: 17 * scaleX
        anchors.bottom: parent.bottom
        width: contentWidth
        color: "white"
        font.pixelSize: SkinMath.px(17 * scaleX)
        text: "серийный номер Vesko: " + veskoKernel.veskoSerialNum
        opacity: text === "серийный номер Vesko: 0" ? 0 : 1
    }
    BasicLabel {
        parent: dashVeskoSkinStack
        z: 999
        anchors.right: serialNumLbl.left
        anchors.rightMargin: 17 * scaleX
        anchors.bottom: parent.bottom
        width: contentWidth
        color: "white"
        font.pixelSize: SkinMath.px(17 * scaleX)
        objectName: "networkNameLbl"
        textFormat: Text.PlainText
        // the caption in capitals, the network name as it is written
        font.capitalization: Font.MixedCase
        text: "WIFI SSID: " + wifi_device_name
        visible: wifi_device_name !== ""
    }
}
