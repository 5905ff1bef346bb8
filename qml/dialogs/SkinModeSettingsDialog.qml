import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/SettingsRules.js" as Rules

// Menu of the screen mode the skin preview shows: makes it active or inactive
// and makes it the one the dash starts in. Every change goes through the
// kernel, which stores it and sends it to the dash when linked.
BasicSimpleDialog {
    id: modeMenu
    objectName: "SkinModeSettingsDialog"

    // read again on configChangedSignal, the change signal of curSkinNum and curSkinMode
    readonly property var curSkinSettings: DevSettings.dash.commonSettings.skinsSettings[veskoKernel.curSkinNum]
    readonly property int modesEnabled: curSkinSettings ? curSkinSettings[VeskoEnums.ModesEnabled] : 0
    readonly property int defaultMode: curSkinSettings ? curSkinSettings[VeskoEnums.DefaultMode] : 0
    readonly property var modeState: Rules.skinModeState(modesEnabled, defaultMode, veskoKernel.curSkinMode)
    readonly property bool isThisModeActive: modeState.active
    readonly property bool isThisModeDefault: modeState.isDefault
    readonly property real buttonHeight: 100 * scaleX

    BasicButton {
        id: warningsButton
        objectName: "warningsButton"
        anchors.horizontalCenter: parent.horizontalCenter
        y: (modeMenu.height - 3 * modeMenu.buttonHeight) / 2
        height: modeMenu.buttonHeight
        text: modeMenu.modeState.toggleText
        color: modeMenu.modeState.toggleColor
        enabled: modeMenu.modeState.toggleEnabled
        onClicked: {
            var wasActive = modeMenu.isThisModeActive
            veskoKernel.saveNewSkinSettings(VeskoEnums.ModesEnabled,
                                            Rules.toggledModes(modeMenu.modesEnabled, veskoKernel.curSkinMode))
            if (wasActive)
                modeMenu.hideByUser(warningsButton)
        }
    }

    BasicButton {
        id: removeButton
        objectName: "removeButton"
        anchors.horizontalCenter: parent.horizontalCenter
        y: warningsButton.y + 2 * modeMenu.buttonHeight
        height: modeMenu.buttonHeight
        text: modeMenu.modeState.defaultText
        color: "#67AA43"
        enabled: modeMenu.modeState.defaultEnabled
        onClicked: {
            veskoKernel.saveNewSkinSettings(VeskoEnums.DefaultMode, veskoKernel.curSkinMode)
            modeMenu.hideByUser(removeButton)
        }
    }
}
