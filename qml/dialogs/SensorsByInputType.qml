import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/SensorInputs.js" as Inputs

// Settings page of the active sensors in one of two modes. Warnings
// (setWarnings): every sensor that may warn, its switch turns the warning on,
// a tap on a row with the warning on opens the sensor's warning settings. ECU
// (setEcu): every sensor the chosen ECU protocol supplies, its switch makes the
// ECU the sensor's source (asking first when it has another). The switched-on
// rows come first as the list loads; each switch shows the sensor's live state.
BasicDialog {
    id: page
    objectName: "SensorsByInputType"

    property bool setWarnings: false
    property bool setEcu: false
    readonly property VeskoSettings dash: DevSettings.dash
    readonly property var veskoDescription: veskoKernel.veskoDescription

    fullScreen: true
    headerIcon: setWarnings ? "qrc:/VESKO/images/icons/settings/alert_white.svg"
                            : "qrc:/VESKO/images/icons/settings/ecu_white.svg"

    applyButtonRight.visible: dash !== null && dash.hasChanges
    applyButtonRight.onClicked: veskoKernel.applyNewVeskoSettings()

    function loadModel() {
        workingModel.clear()
        var rows = Inputs.sensorsByInputRows(setWarnings ? Inputs.ModeWarnings : Inputs.ModeEcu,
                                             dash.getActiveSensorsList(),
                                             function(id) { return veskoKernel.getSensor(id) },
                                             dash.commonSettings.currEcuProtocol)
        for (var i = 0; i < rows.length; ++i)
            workingModel.append(rows[i])
    }

    // A warning overlay as a child of this page: inside the settings stack it
    // only writes the model and leaves Apply to the page.
    function openOverlay(url, props) {
        var component = Qt.createComponent(url)
        if (component.status !== Component.Ready) {
            if (component.status === Component.Error)
                console.warn(AppLog.ui, "overlay " + url + ": " + component.errorString())
            return null
        }
        return component.createObject(page, props ? props : {})
    }

    // the overlay's save leaves the apply to this page's header button
    function openWarningSettings(sensorId) {
        if (sensorId === VeskoEnums.EngineRpm_index)
            openOverlay("qrc:/VESKO/qml/dialogs/RpmWarningDialog.qml", { applyOnSave: false })
        else if (sensorId === VeskoEnums.OilPressure_index)
            openOverlay("qrc:/VESKO/qml/dialogs/OilPressureWarningDialog.qml", { applyOnSave: false })
        else
            openOverlay("qrc:/VESKO/qml/dialogs/WarningDialog.qml", { currIndex: sensorId, applyOnSave: false })
    }

    Connections {
        target: veskoKernel
        function onNewConfigDownloadedFromVesko() { page.loadModel() }
    }

    ListModel { id: workingModel }

    ListView {
        id: listOfSensors
        objectName: "listOfSensors"
        parent: page.backgroundItem
        anchors.fill: parent
        clip: true
        model: workingModel
        cacheBuffer: 20 * AppStyle.basicRowHeight

        delegate: Button {
            id: sensorRow

            required property int index
            required property string title
            required property int idd
            required property string imgSrc
            required property bool isEnabled

            readonly property TheSensorConfig sensor: veskoKernel.getSensor(idd)
            readonly property int rowH: AppStyle.basicRowHeight
            // the ECU switch is on while its confirmation is open
            property bool pending: false
            readonly property bool liveOn: sensor === null ? false
                                           : page.setWarnings ? sensor.isWarningEnable
                                                              : sensor.inputDataSource === Inputs.InputSourceEcu
            readonly property bool switchOn: pending || liveOn

            objectName: "sensorRow_" + idd
            width: listOfSensors.width
            height: rowH
            padding: 0
            clip: true
            background: Rectangle {
                color: sensorRow.pressed ? "white" : "#F4F5F7"
                border.width: 1
                border.color: "lightGray"
            }
            contentItem: Item {}

            function followModel() {
                enablChkBox.checked = Qt.binding(function() { return sensorRow.switchOn })
            }

            function setEcuSource(source) {
                sensor.inputDataSource = source
                page.dash.setSensorHasChanges(idd)
            }

            function confirmEcu() {
                pending = true
                var accepted = false
                var box = createDialog({
                    dialogTitle: sensor.sensorName,
                    dialogText: Inputs.ecuConfirmText(sensor),
                    isCancelBtnVisible: true
                }, {
                    accepted: function() {
                        accepted = true
                        sensorRow.setEcuSource(Inputs.InputSourceEcu)
                        sensorRow.pending = false
                    }
                })
                if (!box) {
                    pending = false
                    return
                }
                // any close without "Ок" (cancel, Escape, a press beside the box) keeps the source
                box.closed.connect(function() {
                    if (!accepted && sensorRow)
                        sensorRow.pending = false
                })
            }

            function switchClicked(on) {
                if (page.setWarnings) {
                    sensor.isWarningEnable = on
                    page.dash.setSensorHasChanges(idd)
                } else {
                    var action = Inputs.ecuSwitchAction(on, sensor.inputDataSource)
                    if (action === "ecu")
                        setEcuSource(Inputs.InputSourceEcu)
                    else if (action === "none")
                        setEcuSource(Inputs.InputSourceNo)
                    else
                        confirmEcu()
                }
                followModel()
            }

            function animateSwitch(on) {
                if (!page.setWarnings)
                    return
                slideIn.stop()
                slideOut.stop()
                chevronIn.stop()
                chevronOut.stop()
                if (on) {
                    slideIn.start()
                    chevronIn.start()
                } else {
                    slideOut.start()
                    chevronOut.start()
                }
            }

            onSwitchOnChanged: animateSwitch(switchOn)
            onClicked: {
                if (page.setWarnings && switchOn)
                    page.openWarningSettings(idd)
            }

            ListIconWrapper {
                id: rowIcon
                icon_src: sensorRow.imgSrc
            }

            BasicLabel {
                id: oneLineTitle
                x: rowIcon.x + rowIcon.width + height / 2
                width: 0.72 * sensorRow.width
                height: sensorRow.rowH / 2
                anchors.verticalCenter: parent.verticalCenter
                color: "#1a1a1a"
                textFormat: Text.PlainText
                elide: Text.ElideRight
                markedText: sensorRow.title
                visible: sensorRow.sensor !== null && !sensorRow.sensor.enable
            }

            BasicLabel {
                id: twoLineTitle
                x: oneLineTitle.x
                width: 0.72 * sensorRow.width
                height: sensorRow.rowH / 2
                y: 0.1 * height
                color: "#1a1a1a"
                wrapMode: Text.WordWrap
                elide: Text.ElideRight
                textFormat: Text.PlainText
                markedText: sensorRow.title
                visible: !oneLineTitle.visible
            }

            BasicLabel {
                id: subTitle
                objectName: "subTitle"
                x: oneLineTitle.x
                width: 0.72 * sensorRow.width
                height: sensorRow.rowH / 2
                y: sensorRow.height - height - 0.1 * height
                color: "gray"
                wrapMode: Text.WordWrap
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: sensorRow.sensor ? Inputs.subTitle(sensorRow.sensor, page.veskoDescription) : ""
                visible: twoLineTitle.visible
            }

            Item {
                id: quickWarning
                objectName: "quickWarning"
                x: 0.57 * listOfSensors.width
                y: -sensorRow.rowH
                width: enablChkBox.x - x
                height: sensorRow.rowH
                visible: page.setWarnings

                Rectangle {
                    width: 0.3 * sensorRow.rowH
                    height: width
                    radius: width / 2
                    color: "red"
                    opacity: 0.5
                    anchors.verticalCenter: parent.verticalCenter
                    x: wrnLvl.x - 0.3 * sensorRow.rowH - width
                    visible: sensorRow.sensor !== null && sensorRow.sensor.isUseShiftLight
                }
                BasicLabel {
                    id: wrnLvl
                    objectName: "wrnLvl"
                    x: parent.width - width
                    width: parent.width / 2.3
                    height: parent.height
                    horizontalAlignment: Text.AlignLeft
                    color: "#1a1a1a"
                    textFormat: Text.PlainText
                    text: sensorRow.sensor ? Inputs.warningLevelText(sensorRow.sensor) : ""
                }
            }

            NumberAnimation {
                id: slideIn
                target: quickWarning; property: "y"; to: 0
                duration: 800; easing.type: Easing.OutElastic
            }
            NumberAnimation {
                id: slideOut
                target: quickWarning; property: "y"; to: -sensorRow.rowH
                duration: 800; easing.type: Easing.InElastic
            }

            CheckBoxVesko {
                id: enablChkBox
                objectName: "enablChkBox"
                width: 2 * height
                x: sensorRow.width - sensorRow.rowH - width
                anchors.verticalCenter: parent.verticalCenter
                checked: sensorRow.switchOn
                onClicked: sensorRow.switchClicked(checked)
            }

            Image {
                id: listRightIcon
                visible: page.setWarnings
                height: 0.3 * sensorRow.rowH
                width: height
                sourceSize.height: height
                fillMode: Image.PreserveAspectFit
                anchors.right: parent.right
                anchors.rightMargin: sensorRow.rowH / 2
                anchors.verticalCenter: parent.verticalCenter
                source: "qrc:/VESKO/images/icons/settings/listItemRight.svg"
                scale: 0
            }
            NumberAnimation {
                id: chevronIn
                target: listRightIcon; property: "scale"; from: 0; to: 1
                duration: 800; easing.type: Easing.OutElastic
            }
            NumberAnimation {
                id: chevronOut
                target: listRightIcon; property: "scale"; to: 0
                duration: 800; easing.type: Easing.InElastic
            }

            Component.onCompleted: animateSwitch(switchOn)
        }
    }

    Component.onCompleted: {
        dialogTitle.text = setWarnings ? "Активируйте и настройте предупреждения по желаемым показателям"
                                       : "Выберите какие данные получать с ECU"
        loadModel()
    }
}
