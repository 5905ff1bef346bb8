import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/WarningRules.js" as Rules
import "../utils/SkinMath.js" as SkinMath

// The sensor chooser of one dash cell: the sensors the cell may show as tiles,
// two to a column, in a strip that scrolls sideways, the cell's sensor marked.
// A tap puts the sensor into the cell of the current skin and mode and applies
// at once; "удалить" empties the cell; the two buttons on top lead to the
// sensor's warning settings and, for the gear cell, to the gear settings.
BasicSimpleDialog {
    id: sensorMenu
    objectName: "SensorMenu"

    property int currIndex: 0
    property int parent_id: 0
    property var availableStdSensors: 0xFFFFFFFF
    property var availableCustomSensors: 0xFFFFFFFF
    property bool isCircuitSensorsAvailable: true

    readonly property TheSensorConfig currentSensor: veskoKernel.getSensor(currIndex)
    readonly property real ps: AppStyle.pixelScale

    function gotoIndex(ind) {
        sensorsListView.currentIndex = Rules.gotoIndex(ind)
    }

    // `button`: the button clicked, which keeps its clicks for the double-click time
    function saveCurSkinPositionsAndDestroy(button) {
        veskoKernel.saveNewSkinPos(currIndex, parent_id)
        hideByUser(button)
    }

    function openWarnings(button) {
        switch (Rules.warningsTarget(currIndex)) {
        case "rpm":
            showRpmWarningDialog()
            break
        case "oil":
            oilPressureWarningDialogShow()
            break
        default:
            warningDialogShow(currIndex)
        }
        hideByUser(button)
    }

    function buildStrip() {
        var row = SkinMath.skinRow(DevSettings.dash.skinsPos, veskoKernel.curSkinNum, veskoKernel.curSkinMode)
        currIndex = Rules.cellSensor(row, parent_id)
        var strip = Rules.chooserStrip(DevSettings.dash.getActiveSensorsList(),
                                       function(id) { return veskoKernel.getSensor(id) },
                                       availableStdSensors, availableCustomSensors,
                                       isCircuitSensorsAvailable ? veskoKernel.circuit_sensors : null,
                                       currIndex)
        for (var i = 0; i < strip.rows.length; ++i)
            sensorsModel.append(strip.rows[i])
        gotoIndex(Rules.scrollTarget(strip.position))
    }

    Rectangle {
        id: setPosDialog
        objectName: "setPosDialog"
        anchors.centerIn: parent
        width: 0.85 * sensorMenu.width
        height: 0.92 * dialogsHeight
        color: "#D9D8DE"

        // the wheel scrolls the strip; clicks on the panel stay off the backdrop
        MouseArea {
            anchors.fill: parent
            onWheel: function(wheel) {
                if (wheel.angleDelta.y > 0)
                    scroll.decrease()
                else
                    scroll.increase()
            }
        }

        Column {
            id: column
            anchors.fill: parent

            Row {
                id: topRow
                width: parent.width
                height: setPosDialog.height / 4.8
                leftPadding: 0.05 * width
                spacing: 0.025 * width

                BasicButton {
                    id: warningsButton
                    objectName: "warningsButton"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "предупреждения"
                    icon.source: "qrc:/VESKO/images/icons/settings/alert_white.svg"
                    visible: sensorMenu.currIndex !== 0
                    enabled: Rules.warningsAllowed(sensorMenu.currIndex, sensorMenu.currentSensor)
                    onClicked: sensorMenu.openWarnings(warningsButton)
                }
                BasicButton {
                    id: extraButton
                    objectName: "extraButton"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Настройка передач"
                    icon.source: "qrc:/VESKO/images/icons/settings/settings_white.svg"
                    visible: false
                    onClicked: {
                        if (sensorMenu.currIndex === VeskoEnums.Gear_index)
                            gearSettingsDialogShow()
                        sensorMenu.hideByUser(extraButton)
                    }
                }
            }

            Item {
                id: centerRow
                width: parent.width
                height: setPosDialog.height - 2 * topRow.height

                ListView {
                    id: sensorsListView
                    objectName: "sensorsListView"
                    width: parent.width
                    height: 1.1 * parent.height
                    orientation: ListView.Horizontal
                    clip: true
                    spacing: 0.01 * setPosDialog.width
                    model: sensorsModel
                    highlight: null
                    highlightFollowsCurrentItem: true
                    highlightRangeMode: ListView.ApplyRange
                    preferredHighlightBegin: 0
                    preferredHighlightEnd: tileSide
                    highlightMoveDuration: 500
                    currentIndex: 0

                    readonly property real tileSide: (centerRow.height - spacing) / 2

                    ScrollBar.horizontal: ScrollBar {
                        id: scroll
                        policy: ScrollBar.AlwaysOn
                        contentItem: Rectangle {
                            implicitWidth: 200 * sensorMenu.ps
                            implicitHeight: 12 * sensorMenu.ps
                            radius: height / 2
                            color: "#333"
                            opacity: scroll.hovered || scroll.pressed || scroll.active ? 0.65 : 0.35
                            Behavior on opacity { NumberAnimation { duration: 500 } }
                        }
                    }

                    delegate: Item {
                        id: columnItem

                        required property int index
                        required property string title
                        required property string imgSrc
                        required property int idd
                        required property string title2
                        required property string imgSrc2
                        required property int idd2

                        objectName: "column_" + index
                        height: sensorsListView.tileSide
                        width: idd !== 0 ? height : height / 2.5
                        visible: index !== 0 && index !== sensorsListView.count - 1

                        SensorTile {
                            objectName: "tile_" + columnItem.idd
                            width: columnItem.width
                            height: columnItem.height
                            sensorId: columnItem.idd
                            name: columnItem.title
                            iconSource: columnItem.imgSrc
                            enabled: columnItem.idd > 0
                            visible: columnItem.idd !== 0
                        }
                        SensorTile {
                            objectName: "tile_" + columnItem.idd2
                            y: sensorsListView.spacing + columnItem.height
                            width: columnItem.width
                            height: columnItem.height
                            sensorId: columnItem.idd2
                            name: columnItem.title2
                            iconSource: columnItem.imgSrc2
                            enabled: columnItem.idd > 0
                            visible: columnItem.title2 !== "nil"
                        }
                    }

                    // the tiles fade into the panel at both ends of the strip
                    Rectangle {
                        x: sensorsListView.originX
                        z: 2
                        width: 0.2 * sensorsListView.contentWidth
                        height: sensorsListView.height
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0; color: "#FFD9D8DE" }
                            GradientStop { position: 0.7; color: "#00D9D8DE" }
                        }
                    }
                    Rectangle {
                        x: sensorsListView.originX + sensorsListView.contentWidth - width
                        z: 2
                        width: 0.2 * sensorsListView.contentWidth
                        height: sensorsListView.height
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0; color: "#00D9D8DE" }
                            GradientStop { position: 0.7; color: "#FFD9D8DE" }
                        }
                    }
                }
            }

            Row {
                id: bottomRow
                width: parent.width
                height: topRow.height
                layoutDirection: Qt.RightToLeft
                rightPadding: 0.05 * width

                BasicButton {
                    id: removeButton
                    objectName: "removeButton"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "удалить"
                    color: "#E24147"
                    icon.source: "qrc:/VESKO/images/icons/delete.svg"
                    visible: sensorMenu.currIndex !== 0
                    onClicked: {
                        sensorMenu.currIndex = 0
                        sensorMenu.saveCurSkinPositionsAndDestroy(removeButton)
                    }
                }
            }
        }
    }

    // One tile: the sensor's icon and name, yellow while it is the cell's sensor
    // or pressed; a tap puts the sensor into the cell.
    component SensorTile: Button {
        id: tile

        property int sensorId: 0
        property string name: ""
        property string iconSource: ""

        padding: 0
        background: TileBackground { owner: tile }
        contentItem: TileFace { owner: tile }
        onClicked: {
            sensorMenu.currIndex = sensorId
            sensorMenu.saveCurSkinPositionsAndDestroy(tile)
        }
    }
    component TileBackground: Item {
        property SensorTile owner: null
        Rectangle {
            anchors.centerIn: parent
            width: parent.owner ? 0.9 * parent.owner.width : 0
            height: parent.height
            radius: 15 * sensorMenu.ps
            color: parent.owner && (parent.owner.sensorId === sensorMenu.currIndex || parent.owner.pressed)
                   && parent.owner.enabled ? "#F0D438" : "transparent"
        }
    }
    component TileFace: Item {
        id: face
        property SensorTile owner: null
        readonly property real bgW: owner ? 0.9 * owner.width : 0
        readonly property real bgX: owner ? (owner.width - bgW) / 2 : 0

        Image {
            id: tileIcon
            // the natural size, read before the raster size is chosen
            property real natW: 0
            property real natH: 0
            readonly property bool wide: natW > 0 && (natH === 0 || natW / natH >= 1)
            readonly property real boxW: 0.43 * 1.15 * face.bgW
            readonly property real boxH: 0.43 * face.bgW
            source: face.owner ? face.owner.iconSource : ""
            width: wide ? boxW : (natH > 0 ? boxH * natW / natH : boxW)
            height: wide ? boxW * natH / natW : boxH
            x: face.bgX + (face.bgW - width) / 2
            y: face.bgW / 2 - height / 1.05
            fillMode: Image.PreserveAspectFit
            smooth: true
            antialiasing: true
            onStatusChanged: {
                if (status !== Image.Ready || natW > 0 || natH > 0)
                    return
                natW = sourceSize.width
                natH = sourceSize.height
                if (wide)
                    sourceSize = Qt.size(Math.floor(boxW), 0)
                else
                    sourceSize = Qt.size(0, Math.floor(boxH))
            }
        }
        Text {
            objectName: "selTitle"
            textFormat: Text.PlainText
            x: face.bgX + (face.bgW - width) / 2
            y: tileIcon.y + tileIcon.height + 20 * sensorMenu.ps
            width: 0.85 * face.bgW
            height: Math.max(0, 0.9 * face.bgW - y)
            text: face.owner ? face.owner.name : ""
            color: "black"
            font.family: cFontLoaderMediumItalic.name
            font.pixelSize: Math.max(1, 18 * sensorMenu.ps)
            font.capitalization: Font.AllUppercase
            // a long name takes a smaller face before it is cut
            fontSizeMode: Text.Fit
            minimumPixelSize: Math.max(1, 12 * sensorMenu.ps)
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignTop
            wrapMode: Text.WordWrap
            lineHeight: 1.3
            elide: Text.ElideRight
        }
    }

    ListModel { id: sensorsModel }

    Component.onCompleted: {
        buildStrip()
        extraButton.visible = currIndex === VeskoEnums.Gear_index
    }
    Component.onDestruction: warningDialogClosed()
}
