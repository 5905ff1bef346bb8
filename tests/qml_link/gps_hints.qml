import QtQuick
import QtQuick.Window
import QtTest
import VESKO 1.0
import VeskoTest 1.0

// Draws the GPS hint pictures from the program's own screens (scripts/gps-hints.sh
// runs this file under Xvfb; CTest does not): 1, the sensor chooser offering the
// GPS module's three gauges; 2 and 3, the home screen in modes 0 and 1 with GPS
// speed in the big speed cell, where the satellite symbol shows. Each screen is
// grabbed from the main window, laid on a 900 x 540 sheet with yellow rings on
// what it is about and its caption in yellow capitals on a dark panel, and the
// sheet is saved as VESKO_HINT_DIR/gps_hint_<n>.png.
TestCase {
    id: tc
    name: "GpsHints"
    when: windowShown

    property var window: null
    // the sheet: the grabbed screen, the rings on it (in the screen's pixels) and the caption
    property url screenUrl: ""
    property size screenSize: Qt.size(1, 1)
    property var rings: []
    property string caption: ""
    property bool captionOnTop: false
    // shown above the first ring: what the dash writes beside the symbol
    property string calloutText: ""

    readonly property var captions: [
        "Скорость GPS, ускорение и боковую перегрузку теперь можно поставить в любой режим экрана и включить в логах",
        "Со скоростью GPS в ячейке скорости дисплей показывает значок спутника и число спутников, которые видит модуль",
        "В любом режиме экрана рядом со значком спутника их число, а «?» — пока модуль GPS не слышен по CAN"
    ]
    // the callout grows to the left of the ring (-1) or to its right (1)
    property int calloutSide: -1

    Window {
        id: sheet
        width: 900
        height: 540
        visible: true
        color: "black"

        Item {
            id: sheetItem
            anchors.fill: parent

            // the screen fills the sheet, cut at the bottom (or top) where the caption lies
            readonly property real k: Math.max(width / tc.screenSize.width, height / tc.screenSize.height)
            readonly property real dx: (width - k * tc.screenSize.width) / 2
            readonly property real dy: tc.captionOnTop ? height - k * tc.screenSize.height : 0

            Image {
                x: sheetItem.dx
                y: sheetItem.dy
                width: sheetItem.k * tc.screenSize.width
                height: sheetItem.k * tc.screenSize.height
                smooth: true
                mipmap: true
                cache: false
                source: tc.screenUrl
            }
            Repeater {
                model: tc.rings
                Rectangle {
                    required property var modelData
                    readonly property real pad: 6
                    x: sheetItem.dx + sheetItem.k * modelData.x - pad
                    y: sheetItem.dy + sheetItem.k * modelData.y - pad
                    width: sheetItem.k * modelData.width + 2 * pad
                    height: sheetItem.k * modelData.height + 2 * pad
                    radius: Math.min(width, height) / (modelData.round ? 2 : 6)
                    color: "transparent"
                    border.color: "#FFD60A"
                    border.width: 4
                }
            }
            // what the dash shows beside the symbol: the count, or "?" while the module is silent
            Rectangle {
                visible: tc.calloutText !== "" && tc.rings.length > 0
                readonly property var ring: tc.rings.length > 0 ? tc.rings[0] : ({ x: 0, y: 0, width: 0, height: 0 })
                width: calloutRow.width + 28
                height: calloutRow.height + 16
                readonly property real ringX: sheetItem.dx + sheetItem.k * (ring.x + ring.width / 2)
                x: tc.calloutSide < 0 ? ringX + 24 - width : ringX - 24
                y: sheetItem.dy + sheetItem.k * ring.y - height - 30

                // the leader from the callout down to the ring
                Rectangle {
                    width: 3
                    height: 26
                    x: parent.ringX - parent.x - 1
                    y: parent.height
                    color: "#FFD60A"
                }
                radius: 10
                color: "#E6141414"
                border.color: "#FFD60A"
                border.width: 2
                Row {
                    id: calloutRow
                    anchors.centerIn: parent
                    spacing: 12
                    Image {
                        anchors.verticalCenter: parent.verticalCenter
                        sourceSize.height: 34
                        source: "qrc:/VESKO/images/icons/settings/gps_white.svg"
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: tc.calloutText
                        color: "white"
                        font.family: AppStyle.fontFamily
                        font.pixelSize: 34
                    }
                }
            }
            Rectangle {
                id: panel
                width: parent.width
                height: captionText.contentHeight + 36
                y: tc.captionOnTop ? 0 : parent.height - height
                color: "#F2121316"
                Rectangle {
                    width: parent.width
                    height: 3
                    y: tc.captionOnTop ? parent.height - height : 0
                    color: "#FFD60A"
                }
                Text {
                    id: captionText
                    anchors.centerIn: parent
                    width: parent.width - 60
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    textFormat: Text.PlainText
                    text: tc.caption
                    color: "#FFD60A"
                    font.family: AppStyle.fontFamily
                    font.pixelSize: 25
                    font.capitalization: Font.AllUppercase
                    lineHeight: 1.1
                }
            }
        }
    }

    function cleanupTestCase() {
        if (window)
            window.destroy()
    }

    function findItem(root, test) {
        if (!root)
            return null
        if (test(root))
            return root
        var kids = root.children
        for (var i = 0; i < kids.length; ++i) {
            var found = findItem(kids[i], test)
            if (found)
                return found
        }
        return null
    }

    // item's box in the coordinates of over
    function boxOf(item, over, extra) {
        var p = item.mapToItem(over, 0, 0)
        var box = { x: p.x, y: p.y, width: item.width, height: item.height }
        for (var key in extra)
            box[key] = extra[key]
        return box
    }

    // the item's picture as a file (the window's own content item has no engine to serve it)
    function grab(item, name) {
        var path = LinkTest.env("VESKO_HINT_DIR") + "/.screen-" + name + ".png"
        var done = false
        verify(item.grabToImage(function(result) { done = result.saveToFile(path) }))
        tryVerify(function() { return done }, 5000, "grab of " + name)
        return "file://" + path
    }

    function save(n) {
        waitForRendering(sheetItem)
        wait(200)
        var path = LinkTest.env("VESKO_HINT_DIR") + "/gps_hint_" + n + ".png"
        var done = false
        verify(sheetItem.grabToImage(function(result) { done = result.saveToFile(path) }))
        tryVerify(function() { return done }, 5000, "saved " + path)
    }

    function sheetFor(item, name, rings, text, onTop, callout) {
        screenSize = Qt.size(item.width, item.height)
        screenUrl = grab(item, name)
        tc.rings = rings
        caption = text
        captionOnTop = onTop
        calloutText = callout
    }

    function test_hints() {
        verify(LinkTest.env("VESKO_HINT_DIR") !== "", "VESKO_HINT_DIR names the folder for the pictures")
        AppSettings.lastDeviceIdSelected = VeskoEnums.Device_Vesko7
        AppSettings.deviceSelectorStartupShowCount = 50
        AppSettings.variableHeightDemoCnt = 3
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        // the dash's screen at its design size, 1280 x 800, beside the menu
        window.width = 1355
        window.height = 800
        var kernel = window.kernel
        var dash = DevSettings.dash
        // the GPS module switched on, as the settings root does it
        var gps = [VeskoEnums.GPS_Speed_index, VeskoEnums.GSensorX_index, VeskoEnums.GSensorY_index]
        for (var i = 0; i < gps.length; ++i)
            dash.sensors[gps[i]].inputDataSource = VeskoEnums.InputSourceGpsModule
        dash.sensors[VeskoEnums.EngineRpm_index].inputDataSource = VeskoEnums.InputSourceEcu
        dash.sensors[VeskoEnums.WaterTemp_index].inputDataSource = VeskoEnums.InputSourceEcu
        dash.sensorsHasChanges = true
        kernel.applyNewVeskoSettings(true)

        var loader = findChild(window.contentItem, "mainScreenLoader")
        tryVerify(function() { return findItem(loader, function(it) { return it.objectName === "DashVeskoMain" }) !== null },
                  15000, "the home screen shows")

        // 1: the chooser of an empty cell of the bottom row
        kernel.saveNewSkinPos(0, 0)
        window.sensorMenuShow(0, 0xFFFFFFFF, 0xFFFFFFFF, true)
        var menu = null
        tryVerify(function() { menu = findChild(window.contentItem, "SensorMenu"); return menu !== null })
        tryCompare(menu, "opacity", 1)
        var list = findChild(menu, "sensorsListView")
        // the strip scrolled to the GPS speed tile's column
        var column = -1
        for (var r = 0; r < list.model.count && column < 0; ++r) {
            var row = list.model.get(r)
            if (row.idd === VeskoEnums.GPS_Speed_index || row.idd2 === VeskoEnums.GPS_Speed_index)
                column = r
        }
        verify(column >= 0, "the chooser offers GPS speed")
        list.highlightMoveDuration = 0
        list.currentIndex = column
        list.positionViewAtIndex(column, ListView.Center)
        var tiles = []
        tryVerify(function() {
            tiles = gps.map(function(id) { return findChild(list, "tile_" + id) })
            return tiles.every(function(t) { return t !== null && t.visible })
        }, 5000, "the GPS tiles show")
        wait(600)
        sheetFor(window.contentItem, "chooser", tiles.map(function(t) { return boxOf(t, window.contentItem) }),
                 captions[0], true, "")
        save(1)
        menu.hideThisDialog()
        tryVerify(function() { return findChild(window.contentItem, "SensorMenu") === null })

        // 2 and 3: GPS speed in the speed cell of modes 0 and 1
        for (var mode = 0; mode < 2; ++mode) {
            if (kernel.curSkinMode !== mode) {
                kernel.curSkinMode = mode
                kernel.skinModeChanged(mode)
            }
            kernel.saveNewSkinPos(VeskoEnums.GPS_Speed_index, 10)
            var name = mode === 0 ? "DashVeskoMain" : "DashVeskoRound"
            var page = null
            tryVerify(function() {
                page = findItem(loader, function(it) { return it.objectName === name })
                return page !== null
            }, 5000, name)
            var icon = null
            tryVerify(function() {
                icon = findItem(page, function(it) {
                    return String(it.source).indexOf("gps_white.svg") > 0 && it.visible
                })
                return icon !== null
            }, 5000, "the satellite symbol shows in mode " + mode)
            wait(1200) // the gauges settle
            calloutSide = mode === 0 ? -1 : 1
            sheetFor(loader, name, [boxOf(icon, loader, { round: true })], captions[mode + 1], false,
                     mode === 0 ? "12" : "?")
            save(mode + 2)
        }
    }
}
