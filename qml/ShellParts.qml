import QtQuick
import VESKO 1.0
import "utils/ShellRules.js" as Rules

// The window's menu column, the mask over its content area, the device selector and
// the toast, made by the window once its first frame is drawn (at once when it is
// made without homeAfterFirstFrame): the first frame then holds only the window and
// its content area. Each part is a child of the window's content item, in this
// order, so they stack as if the window declared them; the window keeps them under
// the names pages use (mainMenuLeft, disabledModeMask, deviceSelector, popUpMessage).
QtObject {
    readonly property MainMenu menu: MainMenu {
        id: mainMenuLeft
        parent: vesko.contentItem
        x: vesko.menuX
        width: vesko.menuWidth
        height: vesko.height
        listButton.visible: AppSettings.lastDeviceIdSelected === VeskoEnums.Device_Vesko7
        logsButton.visible: AppSettings.lastDeviceIdSelected === VeskoEnums.Device_Vesko7
        brightnessButton.visible: AppSettings.lastDeviceIdSelected === VeskoEnums.Device_Vesko7
        currentState.visible: !listButton.visible
        importButton.visible: !logsButton.visible
        exportButton.visible: !brightnessButton.visible
    }

    readonly property Item mask: Item {
        id: modeMask
        parent: vesko.contentItem
        objectName: "disabledModeMask"

        property bool isThisModeActive: false
        property alias settings_button: gear

        function updateMask() {
            var dash = DevSettings.dash
            var skins = dash && dash.commonSettings ? dash.commonSettings.skinsSettings : null
            isThisModeActive = Rules.isModeActive(AppSettings.lastDeviceIdSelected, deviceSelector.isActive,
                                                  skins, veskoKernel.curSkinNum, veskoKernel.curSkinMode)
        }
        x: vesko.menuX + vesko.menuWidth
        width: vesko.width - vesko.menuWidth - vesko.menuX
        y: vesko.contentRect.y
        height: vesko.contentRect.height
        opacity: isThisModeActive ? 0 : 1
        visible: opacity !== 0
        Behavior on opacity { NumberAnimation { duration: 600; easing.type: Easing.Linear } }

        MouseArea {
            anchors.fill: parent
            onClicked: if (deviceSelector.isActive) deviceSelector.isActive = false
        }
        Rectangle {
            anchors.fill: parent
            color: "#333"
            opacity: 0.8
        }
        Image {
            id: gear
            objectName: "settings_button"
            x: 0
            y: 0
            width: 59 * vesko.scaleX
            fillMode: Image.PreserveAspectFit
            source: "qrc:/VESKO/images/icons/settings_yellow.svg"
            sourceSize.width: Math.max(1, Math.floor(59 * vesko.scaleX))
            opacity: 1
            visible: AppSettings.lastDeviceIdSelected === VeskoEnums.Device_Vesko7
            MouseArea {
                anchors.fill: parent
                onPressed: gear.opacity = 0.5
                onReleased: gear.opacity = 1
                onCanceled: gear.opacity = 1
                onClicked: vesko.modeMenuShow()
            }
        }
        Connections {
            target: veskoKernel
            function onSkinModeChanged(modeIndex) { modeMask.updateMask() }
            function onDeviceIdChanged() { modeMask.updateMask() }
            function onConfigChangedSignal() { modeMask.updateMask() }
        }
        Connections {
            target: deviceSelector
            function onDeviceSelectorChanged() { modeMask.updateMask() }
        }
    }

    readonly property DeviceSelector selector: DeviceSelector {
        id: deviceSelector
        parent: vesko.contentItem
        isAlwaysOnDisplay: !vesko.isMobile && (vesko.height - vesko.minimumHeight) / 2 > height
    }

    readonly property PopUpMessage toast: PopUpMessage {
        parent: vesko.contentItem
    }

    Component.onCompleted: {
        vesko.mainMenuLeft = menu
        vesko.disabledModeMask = mask
        vesko.deviceSelector = selector
        vesko.popUpMessage = toast
    }
}
