import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0

// Overlay "Синхронизация настроек": its frame and title; the controls come with the
// overlay's own work.
BasicDialog {
    id: overlay
    objectName: "SyncDialog"

    property bool extra: false

    isModal: true
    backgroundItemWidth: 700 * AppStyle.pixelScale
    backgroundItemHeight: 400 * AppStyle.pixelScale

    readonly property var kernel: typeof veskoKernel !== "undefined" ? veskoKernel : null

    Connections {
        target: overlay.kernel
        function onShowSyncDiaglog(newExtra) { overlay.extra = newExtra }
        function onSyncCompletedSignal() { overlay.destroyBasicDialog() }
        function onVeskoStatusChangedSignal() {
            if (overlay.kernel.veskoStatus !== 1 /* online */)
                overlay.destroyBasicDialog()
        }
        function onDeviceIdChanged() {
            if (overlay.kernel.deviceId === VeskoEnums.Device_OstrelBoot
                    || overlay.kernel.deviceId === VeskoEnums.Device_Vesko7Boot)
                overlay.destroyBasicDialog()
        }
    }
    Component.onDestruction: {
        if (typeof isSyncDialogOn !== "undefined")
            isSyncDialogOn = false
    }
    Component.onCompleted: dialogTitle.text = "Синхронизация настроек"
}
