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

    Connections {
        target: veskoKernel
        function onShowSyncDiaglog(newExtra) { overlay.extra = newExtra }
        function onSyncCompletedSignal() { overlay.destroyBasicDialog() }
        function onVeskoStatusChangedSignal() {
            if (veskoKernel.veskoStatus !== VeskoEnums.VeskoOnline)
                overlay.destroyBasicDialog()
        }
        function onDeviceIdChanged() {
            if (veskoKernel.deviceId === VeskoEnums.Device_OstrelBoot
                    || veskoKernel.deviceId === VeskoEnums.Device_Vesko7Boot)
                overlay.destroyBasicDialog()
        }
    }
    Component.onDestruction: {
        isSyncDialogOn = false
    }
    Component.onCompleted: dialogTitle.text = "Синхронизация настроек"
}
