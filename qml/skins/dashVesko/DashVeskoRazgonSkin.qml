import QtQuick
import VESKO 1.0
import "../../utils/SkinMath.js" as SkinMath

// The dash's acceleration-measurement screen (mode 4), drawn at its design size
// of 1280 x 800: GPS speed with its maximum and the satellite count, three top
// cells, and the result tables of the speed ranges, distance marks and the
// user's ranges, with the braking row and the peak G boxes.
Rectangle {
    id: mainDashTable
    objectName: "DashVeskoRazgonSkin"

    // the screen is drawn at design size; cells inside it use this unit
    readonly property real scaleX: 1
    readonly property bool isRu: DevSettings.dash.commonSettings.isRu !== 0

    property bool isRunning: true
    property int startTime: 0
    property int currentTime: 0
    property int currentSpeed: 0
    property int distanceDone: 0
    readonly property string currentTimeDiffString: SkinMath.runTimeText(startTime, currentTime)
    readonly property var run: ({ speed: currentSpeed, distance: distanceDone, isRunning: isRunning,
                                  timeText: currentTimeDiffString })

    property var razgonSegmentsArray: [[0, 60], [0, 100], [0, 200], [100, 200], [0, 300], [100, 300], [200, 300]]
    property var addtionalRazgonSegmentsArray: [[0, 90], [100, 150], [100, 180], [150, 200]]
    property var distanceSegmentsArray: [18, 101, 201, 301, 402, 1000, 1600]
    property var distanceSegmentsTextArray: ["60FT", "330FT", "1/8", "1000FT", "1/4", "1 km", "1 mile"]
    property var razgonTimeResultsArray: [177, 583, 0, 0, 0, 0, 0]
    property var distanceTimeSpeedResultsArray: [[322, 53], [755, 98], [0, 0], [0, 0], [0, 0], [0, 0], [0, 0]]
    property var additionalRazgonTimeResultsArray: [511, 1030, 0, 0]
    property var accelerometerValues: [25, 15]

    property alias topLineRepeater: topCells
    property alias speedLabel: speed
    property alias speedMaxLabel: speedMax
    property alias gpsSatellitesLabel: satellites

    width: 1280
    height: 800
    transformOrigin: Item.TopLeft
    color: "#000"

    component Caption: SkinLabel {
        property real ax: 0
        property real ay: 0
        x: ax
        y: ay - 180
        height: 25
        color: "#ffffff"
        font.pixelSize: 28
    }
    component GreyCaption: Caption {
        color: "#84868f"
        font.pixelSize: 23
        horizontalAlignment: Text.AlignHCenter
    }
    component ResultText: SkinLabel {
        height: 46
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignBottom
        font.pixelSize: 36
    }
    component SpeedRangeRow: Item {
        id: rangeRow
        property var range: [0, 0]
        property int storedTime: 0
        readonly property var result: SkinMath.speedRangeRow(range[0], range[1], storedTime, mainDashTable.run)
        width: 350
        height: 46
        Rectangle { width: 200; height: 46; color: "#211e25" }
        Rectangle {
            objectName: "fill"
            width: rangeRow.result.width
            height: 46
            visible: rangeRow.result.visible
            color: rangeRow.result.color
        }
        ResultText {
            objectName: "time"
            x: 200
            width: 150
            color: rangeRow.result.timeColor
            text: rangeRow.result.timeText
        }
        SkinLabel {
            y: 15
            width: 200
            height: 25
            horizontalAlignment: Text.AlignHCenter
            color: "#404040"
            font.pixelSize: 37
            text: rangeRow.range[0] + " - " + rangeRow.range[1]
        }
    }
    component DistanceRow: Item {
        id: distanceRow
        property int metres: 0
        property string caption: ""
        property var stored: [0, 0]
        readonly property var result: SkinMath.distanceRow(metres, stored[0], stored[1], mainDashTable.run, mainDashTable.isRu)
        width: 445
        height: 46
        Rectangle { width: 177; height: 46; color: "#211e25" }
        Rectangle {
            objectName: "fill"
            width: distanceRow.result.width
            height: 46
            visible: distanceRow.result.visible
            color: distanceRow.result.color
        }
        ResultText {
            objectName: "time"
            x: 195
            width: 100
            color: distanceRow.result.timeColor
            text: distanceRow.result.timeText
        }
        SkinLabel {
            y: 15
            width: 177
            height: 25
            horizontalAlignment: Text.AlignHCenter
            color: "#404040"
            font.pixelSize: 34
            text: distanceRow.caption
        }
        ResultText {
            objectName: "speed"
            x: 323
            width: 100
            font.pixelSize: 35
            font.capitalization: Font.MixedCase
            color: distanceRow.result.speedColor
            text: distanceRow.result.speedText
        }
    }

    // high enough that the logo in its middle stays clear of the device
    // selector's tab above it, low enough to leave the readings below alone
    DashVeskoCommonHeader {
        id: dashVeskoHeader
        x: 0
        y: 0
        width: 1280
        height: 100
    }

    Item {
        id: header
        x: 0
        y: 36
        width: 1280
        height: 181

        SkinLabel {
            id: maxLbl1
            x: 67; y: 87 - 36; width: 156; height: 25
            color: "#84868f"
            font.pixelSize: 23
            text: mainDashTable.isRu ? "СКОРОСТЬ GPS" : "GPS Speed"
        }
        SkinLabel {
            id: maxLbl
            x: 285; y: 87 - 36; width: 70; height: 25
            color: "#84868f"
            font.pixelSize: 23
            text: mainDashTable.isRu ? "МАКС" : "max"
        }
        SkinLabel {
            id: speed
            objectName: "speedLabel"
            x: 64; y: 116 - 36; width: 184; height: 120
            horizontalAlignment: Text.AlignRight
            color: "#FFE640"
            font.pixelSize: 120
            text: String(mainDashTable.currentSpeed)
        }
        Rectangle {
            id: maxSpeedBorder
            x: 285; y: 113 - 36; width: 105; height: 57
            color: "#00000000"
            border.width: 2
            border.color: "#898989"
        }
        SkinLabel {
            id: speedMax
            x: maxSpeedBorder.x + (maxSpeedBorder.width - width) / 2
            y: 121 - 36
            width: contentWidth
            height: contentHeight
            horizontalAlignment: Text.AlignHCenter
            color: "#ffe640"
            font.pixelSize: 50
            text: "323"
        }
        SkinLabel {
            id: satellites
            x: 297; y: 185 - 36
            width: contentWidth
            height: contentHeight
            color: "white"
            opacity: 0.6
            font.pixelSize: 30
            text: "10"
        }
        Image {
            id: gpsIcon
            x: 338; y: 179 - 36
            width: 35
            height: 35 * 27 / 26
            sourceSize.width: 35
            opacity: 0.6
            source: "qrc:/VESKO/images/icons/settings/gps_white.svg"
        }
        Item {
            id: topLine
            objectName: "topLine"
            x: 433; y: 70 - 36; width: 785; height: 147
            Repeater {
                id: topCells
                model: 3
                VeskoTableHeaderCell_2 {
                    required property int index
                    x: index * 785 / 3
                    width: 785 / 3
                    height: 147
                    skinPos: index
                    isCanChangeSensID: true
                    isValueLevelVisible: sensID !== VeskoEnums.Gear_index
                }
            }
        }
    }

    Item {
        id: measurements
        x: 0
        y: 180
        width: 1280
        height: 620

        Caption { ax: 63; ay: 244; width: 100; text: mainDashTable.isRu ? "РАЗГОН" : "speed" }
        GreyCaption { ax: 282; ay: 244; width: 100; text: mainDashTable.isRu ? "СЕКУНД" : "seconds" }
        Caption { ax: 423; ay: 244; width: 160; text: mainDashTable.isRu ? "ДИСТАНЦИЯ" : "distance" }
        GreyCaption {
            ax: 617; ay: 244; width: 244
            text: mainDashTable.isRu ? "СЕКУНД       СКОРОСТЬ" : "SECONDS       SPEED"
        }
        Caption { ax: 905; ay: 244; width: 176; text: mainDashTable.isRu ? "ДОП.ЗАМЕРЫ" : "user add." }
        GreyCaption { ax: 1130; ay: 244; width: 100; text: mainDashTable.isRu ? "СЕКУНД" : "Seconds" }
        Caption { ax: 63; ay: 672; width: 183; text: mainDashTable.isRu ? "ТОРМОЖЕНИЕ" : "braking" }
        Caption {
            ax: 558; ay: 702; width: 183; height: 60
            text: mainDashTable.isRu ? "ПИКОВОЕ \nУСКОРЕНИЕ" : "MAX \naccel."
        }
        Caption {
            ax: 865; ay: 702; width: 183; height: 60
            text: mainDashTable.isRu ? "ПИКОВОЕ \nТОРМОЖЕНИЕ" : "MAX \nbraking"
        }

        Repeater {
            model: 2
            Rectangle {
                required property int index
                x: index === 0 ? 717 : 1054
                y: 696 - 180
                width: 125
                height: 72
                radius: 36
                color: "#040404"
                border.width: 4
                border.color: "#303032"
                SkinLabel {
                    objectName: index === 0 ? "accPeakValueLbl" : "breakPeakValueLbl"
                    y: 719 - 696
                    width: 125
                    height: 33
                    horizontalAlignment: Text.AlignHCenter
                    color: "#8cea00"
                    font.pixelSize: 36
                    text: (mainDashTable.accelerometerValues[parent.index] / 10).toFixed(1) + " G"
                }
            }
        }

        Column {
            id: razgonColumn
            objectName: "razgonColumn"
            x: 58; y: 283 - 180; width: 350; height: 372
            spacing: (372 - 7 * 46) / 6
            Repeater {
                model: mainDashTable.razgonSegmentsArray.length
                SpeedRangeRow {
                    required property int index
                    range: mainDashTable.razgonSegmentsArray[index]
                    storedTime: mainDashTable.razgonTimeResultsArray[index]
                }
            }
        }
        Column {
            id: distanceColumn
            objectName: "distanceColumn"
            x: 423; y: 283 - 180; width: 445; height: 372
            spacing: (372 - 7 * 46) / 6
            Repeater {
                model: mainDashTable.distanceSegmentsArray.length
                DistanceRow {
                    required property int index
                    metres: mainDashTable.distanceSegmentsArray[index]
                    caption: mainDashTable.distanceSegmentsTextArray[index]
                    stored: mainDashTable.distanceTimeSpeedResultsArray[index]
                }
            }
        }
        Column {
            id: additionalColumn
            objectName: "additionalColumn"
            x: 904; y: 283 - 180; width: 350; height: 372
            spacing: (372 - 7 * 46) / 6
            Repeater {
                model: mainDashTable.addtionalRazgonSegmentsArray.length
                SpeedRangeRow {
                    required property int index
                    range: mainDashTable.addtionalRazgonSegmentsArray[index]
                    storedTime: mainDashTable.additionalRazgonTimeResultsArray[index]
                }
            }
        }

        Item {
            id: breakMeasureItem
            x: 58; y: 709 - 180; width: 350; height: 46
            Rectangle { width: 200; height: 46; color: "#211e25" }
            ResultText { x: 200; width: 150; color: "#6f7072"; text: "-" }
            ResultText { x: 300; width: 150; color: "#6f7072"; text: "-" }
            SkinLabel {
                y: 15; width: 200; height: 25
                horizontalAlignment: Text.AlignHCenter
                color: "#404040"
                font.pixelSize: 37
                text: "100 - 0"
            }
        }
    }
}
