import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "utils/ShellRules.js" as Rules

// The window's menu column, the mask over its content area, the device selector, the
// toast and the sign of a write to the device, made by the window once its first
// frame is drawn (at once when it is made without homeAfterFirstFrame): the first
// frame then holds only the window and its content area. Each part is a child of the
// window's content item, in this order, so they stack as if the window declared
// them; the window keeps them under the names pages use (mainMenuLeft,
// disabledModeMask, deviceSelector, popUpMessage).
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
        GearButton {
            id: gear
            x: 0
            y: 0
            width: 59 * vesko.scaleX
            fillMode: Image.PreserveAspectFit
            sourceSize.width: Math.max(1, Math.floor(59 * vesko.scaleX))
            opacity: 1
            visible: AppSettings.lastDeviceIdSelected === VeskoEnums.Device_Vesko7
            onClicked: vesko.modeMenuShow()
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

    // While settings are on their way to the device and it has not confirmed
    // them: a plate in the bottom right corner, in the toast's look. It takes no
    // clicks: a second Apply may follow the first.
    readonly property Item writing: Rectangle {
        id: writingSign
        parent: vesko.contentItem
        objectName: "writingSign"
        readonly property real h: height
        z: 998
        visible: veskoKernel.settingsWriting
        width: 0.25 * vesko.width
        height: width / 6
        x: vesko.width - width - h / 2
        y: vesko.height - height - h / 2
        color: "black"
        radius: 0.05 * width
        border.width: 1
        border.color: "white"
        opacity: 0.8

        BusyIndicator {
            id: writingSpinner
            x: writingSign.h / 5
            anchors.verticalCenter: parent.verticalCenter
            height: 0.7 * writingSign.h
            width: height
            padding: 0
            running: writingSign.visible
        }
        BasicLabel {
            objectName: "writingLabel"
            anchors.left: writingSpinner.right
            anchors.leftMargin: writingSign.h / 5
            anchors.right: parent.right
            anchors.rightMargin: writingSign.h / 5
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignLeft
            fontSizeMode: Text.Fit
            font.pixelSize: Math.max(1, Math.floor(writingSign.h / 2.5))
            minimumPixelSize: 6
            color: "white"
            text: "Запись в устройство..."
        }
    }

    Component.onCompleted: {
        vesko.mainMenuLeft = menu
        vesko.disabledModeMask = mask
        vesko.deviceSelector = selector
        vesko.popUpMessage = toast
    }
}
