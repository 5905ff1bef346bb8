import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/WarningRules.js" as WarningRules
import "../utils/SkinMath.js" as SkinMath

// The dash's two trip meters: each shows the dash's distance counter less the
// counter at its last reset; "Сбросить" asks the dash for its counter and
// stores it as the meter's new base. The switch shows or hides the trip meters
// in the current screen mode. Everything is applied to the dash at once.
BasicDialog {
    id: tripConfigDialog
    objectName: "TripConfigDialog"

    readonly property ThePreferenceTransport common: DevSettings.dash.commonSettings
    readonly property real ps: AppStyle.pixelScale

    property bool isOnline: false
    property bool isNeedToResetA: false
    property bool isNeedToResetB: false
    // the last counter received, and whether one has come (a counter of 0 is a value too)
    property real trip: 0
    property bool haveCounter: false
    readonly property bool showValues: haveCounter && isOnline

    isModal: true
    showDialogButtons: false
    showWithAnimation: false
    backgroundItemWidth: 500 * ps
    backgroundItemHeight: 380 * ps
    backgroundItem.radius: 10 * ps

    function modeIndex() { return VeskoEnums.Mode_0_Config + veskoKernel.curSkinMode }
    function currentRow() {
        var rows = common.skinsSettings
        var skin = veskoKernel.curSkinNum
        return skin >= 0 && skin < rows.length ? rows[skin] : null
    }
    function modeByte() {
        var row = currentRow()
        var i = modeIndex()
        return row && i < row.length ? row[i] : 0
    }

    function updateTripSettings() {
        isShowTripCheckBox.enabled = false
        var tripBit = VeskoEnums.ModeConfig_IsTripOn
        isShowTripCheckBox.checked = WarningRules.bitSet(modeByte(), tripBit)
        isShowTripCheckBox.enabled = true
    }

    function statusChanged() {
        if (!isOnline && veskoKernel.veskoStatus === VeskoEnums.VeskoOnline) {
            isOnline = true
            timerGetTrips.interval = 1500
            timerGetTrips.start()
        } else if (veskoKernel.veskoStatus === VeskoEnums.VeskoOffline) {
            isOnline = false
        }
    }

    function resetTrip(isA) {
        haveCounter = false
        isNeedToResetA = isA
        isNeedToResetB = !isA
        veskoKernel.sendToVeskoQueue(VeskoEnums.CommandMessage, VeskoEnums.GetTrip, 0)
    }

    function tripRecieved(newTrip) {
        if (isNeedToResetA || isNeedToResetB) {
            if (isNeedToResetA)
                common.tripA = newTrip
            else
                common.tripB = newTrip
            DevSettings.dash.commonSettingsHasChanges = true
            isNeedToResetA = false
            isNeedToResetB = false
            veskoKernel.applyNewVeskoSettings()
        }
        trip = newTrip
        haveCounter = true
        console.debug(AppLog.ui, "newTrip: " + newTrip)
    }

    Connections {
        target: veskoKernel
        function onVeskoStatusChangedSignal() { tripConfigDialog.statusChanged() }
        function onTripValueRecieved(trip) { tripConfigDialog.tripRecieved(trip) }
        function onNewConfigDownloadedFromVesko() { tripConfigDialog.updateTripSettings() }
        // the switch follows the screen mode the dash is in
        function onSkinModeChanged(modeIndex) { tripConfigDialog.updateTripSettings() }
    }
    Connections {
        target: vesko
        function onApplicationSuspended() { tripConfigDialog.destroyBasicDialog() }
        function onApplicationHidden() { tripConfigDialog.destroyBasicDialog() }
    }

    Item {
        id: content
        parent: tripConfigDialog.backgroundItem
        anchors.fill: parent

        CheckBoxVesko {
            id: isShowTripCheckBox
            objectName: "isShowTripCheckBox"
            anchors.horizontalCenter: parent.horizontalCenter
            y: height
            width: 7 * height
            text: "показывать одометр"
            onCheckedChanged: {
                if (!enabled)
                    return
                veskoKernel.saveNewSkinSettings(tripConfigDialog.modeIndex(),
                                                WarningRules.withBit(tripConfigDialog.modeByte(),
                                                              VeskoEnums.ModeConfig_IsTripOn, checked))
                console.debug(AppLog.ui, "skin settings: " + tripConfigDialog.currentRow())
            }
        }

        BusyIndicator {
            objectName: "tripBusy"
            anchors.centerIn: parent
            visible: !tripConfigDialog.showValues
            running: visible
        }

        Meter {
            x: 0
            caption: "Одометр А"
            base: tripConfigDialog.common.tripA
            labelName: "tripAValueLabel"
            buttonName: "tripAButton"
            onReset: tripConfigDialog.resetTrip(true)
        }
        Meter {
            x: content.width / 2
            caption: "Одометр B"
            base: tripConfigDialog.common.tripB
            labelName: "tripBValueLabel"
            buttonName: "tripBButton"
            onReset: tripConfigDialog.resetTrip(false)
        }
    }

    // One trip meter: its name, its distance and "Сбросить", spread evenly.
    component Meter: Column {
        id: meter
        property string caption: ""
        property real base: 0
        property string labelName: ""
        property string buttonName: ""
        signal reset()

        width: content.width / 2
        height: content.height - 1.5 * isShowTripCheckBox.height
        y: content.height - height
        spacing: Math.max(0, (height - captionLabel.height - valueLabel.height - resetButton.height) / 4)
        topPadding: spacing

        BasicLabel {
            id: captionLabel
            anchors.horizontalCenter: parent.horizontalCenter
            text: meter.caption
        }
        BasicLabel {
            id: valueLabel
            objectName: meter.labelName
            anchors.horizontalCenter: parent.horizontalCenter
            text: tripConfigDialog.showValues ? WarningRules.tripText(tripConfigDialog.trip, meter.base) : "------"
        }
        BasicButton {
            id: resetButton
            objectName: meter.buttonName
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Сбросить"
            enabled: tripConfigDialog.showValues
            onClicked: meter.reset()
        }
    }

    Component.onCompleted: {
        updateTripSettings()
        if (veskoKernel.veskoStatus === VeskoEnums.VeskoOnline) {
            isOnline = true
            timerGetTrips.interval = 1000
            timerGetTrips.start()
        }
    }
}
