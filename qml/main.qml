import QtQuick
import QtQuick.Controls
import VESKO 1.0

ApplicationWindow {
    id: mainWindow
    width: 1280
    height: 800
    visible: true
    title: "Vesko"
    color: "#101418"

    readonly property VeskoKernel kernel: veskoKernel

    VeskoKernel {
        id: veskoKernel
        onIncomingEvent_focusWindow_signal: {
            mainWindow.raise()
            mainWindow.requestActivate()
        }
    }

    Component.onCompleted: {
        DevSettings.pdm = veskoKernel.currentPdmSettings
        DevSettings.dash = veskoKernel.currentVeskoSettings
    }
}
