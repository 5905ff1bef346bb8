import QtQuick
import VESKO 1.0

// The window's menu column, device selector and toast, made by the window once its
// first frame is drawn (at once when it is made without homeAfterFirstFrame): the
// first frame then holds only the window and its content area. Each part is a child
// of the window's content item, in this order, so they stack as if the window
// declared them; the window keeps them under the names pages use (mainMenuLeft,
// deviceSelector, popUpMessage).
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
        vesko.deviceSelector = selector
        vesko.popUpMessage = toast
    }
}
