import QtQuick
import QtQuick.Controls
import QtTest
import VESKO 1.0
import VeskoTest 1.0
import "HostileNames.js" as Hostile

// Names that look like markup, in every name field of the dash's and the PDM's
// settings, served by the device emulator: the pages and overlays that show
// names are walked online for both devices. A label that renders such a name as
// markup fails its row, and so does any request the loopback HTTP server
// records (an image a name pointed at was fetched).
WalkCase {
    id: tc
    name: "HostileWalk"

    property int httpPort: 0
    lapLogName: "<b>&amp;laps.vlog"

    function initTestCase() {
        httpPort = LinkTest.startHttp()
        verify(httpPort > 0, "the loopback HTTP server starts")
        openWindow()
        // the access point names the user saved for either device (14 characters at most)
        window.kernel.saveNewWifiData(Hostile.name(httpPort, 14, 0, "w"), "12345678", VeskoEnums.Device_Vesko7)
        window.kernel.saveNewWifiData(Hostile.name(httpPort, 14, 1, "w"), "12345678", VeskoEnums.Device_Ostrel)
        compare(Hostile.fetched(LinkTest.httpRequests()), [], "requests before the walk")
    }

    function dress(model, pdm) {
        if (pdm)
            Hostile.renamePdm(httpPort, model)
        else
            Hostile.renameDash(httpPort, model)
    }

    // what the row's page or overlay showed wrong, checked once it has closed
    property var rendered: []

    function inspect(item, tag) {
        rendered = Hostile.renderedNames(item, Text.PlainText)
                   .concat(Hostile.renderedNames(item.Overlay.overlay, Text.PlainText))
                   .concat(Hostile.capitalisedNames(item, Font.AllUppercase))
        // a page that shows none of the names would prove nothing
        if (Hostile.shownNames(item) === 0)
            rendered.push(tag + " shows no name of the fixture")
    }

    function cleanup() {
        var shown = rendered
        rendered = []
        verify(shown.length === 0, "names shown as markup (or none shown):\n" + shown.join("\n"))
        var requests = Hostile.fetched(LinkTest.httpRequests())
        LinkTest.httpControl("/__clear")
        compare(requests, [], "what a name pointed at was fetched")
    }

    // The pages and overlays that show the names, by device; a page both devices
    // share is walked once, on the dash, but for the CAN pages whose rows differ.
    readonly property var dashPages: ["customAnalogSensors", "userCustomSensorDialog", "allSensorsConfigDialog",
        "gpsModuleSettings", "wifiDialog", "keypadButtonsSettingsDialog", "keypadTicInputsDialog",
        "canDigitalInputsDialog", "canAnalogInputsDialog"]
    readonly property var pdmPages: ["pdmInputsSettings", "pdmOutputsList", "pdmOutputSettingsDialog",
        "pdmRealtimeView", "globalFunctionsAndCountersDialog", "globalFunctionDialog", "canDigitalInputsDialog",
        "canAnalogInputsDialog", "canOutputDataDialog"]
    readonly property var dashOverlays: ["logsSettings", "laps"]
    readonly property var pdmOverlays: ["conditionEditor", "counterEditor"]

    function pageRows(pdm) {
        return (pdm ? pdmPages : dashPages).map(function(id) { return { tag: id, page: id } })
    }
    function overlaysShowingNames(pdm) {
        var tags = pdm ? pdmOverlays : dashOverlays
        return overlayRows(pdm).filter(function(d) { return tags.indexOf(d.tag) >= 0 })
    }

    function test_1_dash_data() { return pageRows(false) }
    function test_1_dash(d) { walkPage(false, true, d.page) }
    function test_2_dashOverlays_data() { return overlaysShowingNames(false) }
    function test_2_dashOverlays(d) { walkOverlay(false, true, d) }
    function test_3_pdm_data() { return pageRows(true) }
    function test_3_pdm(d) { walkPage(true, true, d.page) }
    function test_4_pdmOverlays_data() { return overlaysShowingNames(true) }
    function test_4_pdmOverlays(d) { walkOverlay(true, true, d) }

    function test_5_noRequests() {
        wait(300)
        compare(Hostile.fetched(LinkTest.httpRequests()), [], "requests during the walk")
    }
}
