import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/LapsRules.js" as Rules
import "../utils/TextLimits.js" as TextLimits

// The start line of the dash's lap timer: the start point, the course and the
// track name, the point on the map, start-line files, and the calibration by
// driving over the line. Edits go to the model while `inited` is true.
Item {
    id: lapTimerColumn
    objectName: "lapTimerColumn"

    property GpsAccelerationMeasureSettings gps: null
    property bool inited: false
    readonly property real buttonWidth: uploadStartBtn.implicitWidth

    // The user asked for the start point on the online map.
    signal mapRequested(string url)

    // The track name travels in start-line files, which keep 59 bytes of it.
    readonly property int nameBytes: 59

    // Shows the model's start line (latitude and longitude to 7 decimals, the
    // course to 2) and the track name.
    function fill(model) {
        setField(latFloatField, Number(model.startPointLat.toFixed(7)))
        setField(lonFloatField, Number(model.startPointLon.toFixed(7)))
        setField(courseFloatField, Number(model.startPointCourse.toFixed(2)))
        startPointNameField.text = model.startPointName
    }
    function setField(field, value) {
        field.floatValue = value
        field.text = field.displayText(value)
    }

    function cloudMessage() {
        createDialog({ dialogTitle: "Внимание", dialogText: "Облачный функционал в разработке" })
    }

    function edited() {
        DevSettings.dash.commonSettingsHasChanges = true
    }

    MyGroup {
        id: startLineGroup
        objectName: "startLineGroup"
        title: "Линия старта"
        anchors.centerIn: parent
        width: 0.95 * parent.width
        height: parent.height - AppStyle.basicRowHeight / 4 - 2 * AppStyle.basicFontSize
        anchors.verticalCenterOffset: AppStyle.basicFontSize

        MyGroup {
            id: coordGroup
            objectName: "coordGroup"
            title: "Координаты"
            width: showOnMapBtn.width + 2 * leftPadding
            // its title stands above its frame, inside the outer group
            y: AppStyle.basicFontSize + 6 * AppStyle.pixelScale
            height: parent.height - y

            MyColumn {
                // the block of fields in the middle of the frame
                y: Math.max(0, (parent.height - implicitHeight) / 2)
                width: parent.width
                height: parent.height
                maxSpacing: 20 * AppStyle.pixelScale
                BasicLabel { text: "Lat(Широта)"; color: "#1a1a1a"; font.pixelSize: 0.8 * AppStyle.basicFontSize }
                FloatTextField {
                    id: latFloatField
                    objectName: "latFloatField"
                    width: showOnMapBtn.width
                    height: AppStyle.textInputHeight
                    enabled: true
                    floatFrom: Rules.latitudeRange.from
                    floatTo: Rules.latitudeRange.to
                    floatDec: Rules.latitudeRange.decimals
                    onValidFloatEntered: {
                        if (!lapTimerColumn.inited)
                            return
                        lapTimerColumn.edited()
                        lapTimerColumn.gps.startPointLat = floatValue
                    }
                }
                BasicLabel { text: "Lon(Долгота)"; color: "#1a1a1a"; font.pixelSize: 0.8 * AppStyle.basicFontSize }
                FloatTextField {
                    id: lonFloatField
                    objectName: "lonFloatField"
                    width: showOnMapBtn.width
                    height: AppStyle.textInputHeight
                    enabled: true
                    floatFrom: Rules.longitudeRange.from
                    floatTo: Rules.longitudeRange.to
                    floatDec: Rules.longitudeRange.decimals
                    onValidFloatEntered: {
                        if (!lapTimerColumn.inited)
                            return
                        lapTimerColumn.edited()
                        lapTimerColumn.gps.startPointLon = floatValue
                    }
                }
                BasicLabel { text: "Course(Курс)"; color: "#1a1a1a"; font.pixelSize: 0.8 * AppStyle.basicFontSize }
                FloatTextField {
                    id: courseFloatField
                    objectName: "courseFloatField"
                    width: showOnMapBtn.width
                    height: AppStyle.textInputHeight
                    enabled: true
                    floatFrom: Rules.courseRange.from
                    floatTo: Rules.courseRange.to
                    floatDec: Rules.courseRange.decimals
                    onValidFloatEntered: {
                        if (!lapTimerColumn.inited)
                            return
                        lapTimerColumn.edited()
                        lapTimerColumn.gps.startPointCourse = floatValue
                    }
                }
                BasicButton {
                    id: showOnMapBtn
                    objectName: "showOnMapBtn"
                    color: "#2385b2"
                    text: "На карте"
                    onClicked: lapTimerColumn.mapRequested(Rules.mapUrl(latFloatField.text, lonFloatField.text))
                }
            }
        }

        MyColumn {
            x: coordGroup.width + startLineGroup.leftPadding
            y: Math.max(0, (parent.height - implicitHeight) / 2)
            width: startLineGroup.availableWidth - x
            height: parent.height
            maxSpacing: 20 * AppStyle.pixelScale

            BasicLabel {
                anchors.horizontalCenter: parent.horizontalCenter
                color: "#1a1a1a"
                text: "название трека"
            }
            MyTextField {
                id: startPointNameField
                objectName: "startPointNameField"
                anchors.horizontalCenter: parent.horizontalCenter
                width: calibrateStartLineBtn.width
                height: AppStyle.textInputHeight
                onTextChanged: {
                    if (!lapTimerColumn.inited)
                        return
                    var kept = TextLimits.refuse(lapTimerColumn.gps.startPointName, text, lapTimerColumn.nameBytes)
                    if (kept !== text) {
                        text = kept
                        return
                    }
                    lapTimerColumn.edited()
                    lapTimerColumn.gps.startPointName = kept
                }
            }
            BasicButton {
                id: uploadStartBtn
                objectName: "uploadStartBtn"
                anchors.horizontalCenter: parent.horizontalCenter
                color: "#2385b2"
                text: "Загрузить"
                icon.source: "qrc:/VESKO/images/icons/cloud_upload_white.svg"
                onClicked: lapTimerColumn.cloudMessage()
            }
            BasicButton {
                id: downloadStartBtn
                objectName: "downloadStartBtn"
                anchors.horizontalCenter: parent.horizontalCenter
                width: uploadStartBtn.width
                color: "#2385b2"
                text: "Скачать"
                icon.source: "qrc:/VESKO/images/icons/settings/cloud_white.svg"
                onClicked: lapTimerColumn.cloudMessage()
            }
            BasicButton {
                id: shareStartBtn
                objectName: "shareStartBtn"
                anchors.horizontalCenter: parent.horizontalCenter
                width: uploadStartBtn.width
                color: "#2385b2"
                text: "Экспорт"
                icon.source: "qrc:/VESKO/images/icons/export_white.svg"
                onClicked: {
                    // The file is written from the stored settings: pending edits go first.
                    veskoKernel.applyNewVeskoSettings()
                    showFileDialog(VeskoEnums.Device_Vesko7, VeskoEnums.StartLine_FileType, false,
                                   startPointNameField.text)
                }
            }
            BasicButton {
                id: importStartBtn
                objectName: "importStartBtn"
                anchors.horizontalCenter: parent.horizontalCenter
                width: uploadStartBtn.width
                color: "#2385b2"
                text: "Импорт"
                icon.source: "qrc:/VESKO/images/icons/export_white.svg"
                buttonIcon.rotation: 180
                onClicked: showFileDialog(VeskoEnums.Device_Vesko7, VeskoEnums.StartLine_FileType, true, "")
            }
            BasicButton {
                id: calibrateStartLineBtn
                objectName: "calibrateStartLineBtn"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Калибровать"
                icon.source: "qrc:/VESKO/images/icons/settings/gps_white.svg"
                onClicked: {
                    if (!Rules.dashReachable(veskoKernel.veskoStatus, veskoKernel.deviceId)) {
                        createDialog({ dialogTitle: "Внимание",
                                       dialogText: "Для выполнения калибровки, нужно быть подключенным к устройству" })
                        return
                    }
                    veskoKernel.sendToVeskoQueue(VeskoEnums.CommandMessage, VeskoEnums.StartLineCalibration, 0)
                    createDialog({ dialogTitle: "Калибровка активирована!",
                                   dialogText: "\nДля выполнения калибровки, не отключаясь от Vesko, двигайтесь по прямой со скоростью 15 - 30 км/ч.\n\nПри прохождении стартовой линии, нажмите физическую кнопку Vesko. \n\nНовые координаты будут записаны." })
                }
            }
        }
    }
}
