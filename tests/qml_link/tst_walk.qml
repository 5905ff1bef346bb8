import QtQuick
import QtQuick.Controls
import QtTest
import VESKO 1.0
import VeskoTest 1.0
import "ShotFixture.js" as Fixture

// The whole program walked as a user would: for the dash and for the PDM, first
// offline, then online against the device emulator, every page of the settings
// stack is opened with what its callers pass, given time for its loads and closed
// with its header's back button; then every overlay the window creates, each
// closed the user's way (Escape, its close corner or its buttons). Any QML
// warning fails the row that raised it (the row names the page), and so does a
// page or overlay still alive after it was closed.
WalkCase {
    id: tc
    name: "Walk"

    // the walk's order: dash offline, dash online, PDM offline, PDM online
    function test_1_dashOffline_data() { return walkRows(false) }
    function test_1_dashOffline(d) { walkPage(false, false, d.page) }
    function test_2_dashOfflineOverlays_data() { return overlayRows(false) }
    function test_2_dashOfflineOverlays(d) { walkOverlay(false, false, d) }
    function test_3_dashOnline_data() { return walkRows(false) }
    function test_3_dashOnline(d) { walkPage(false, true, d.page) }
    function test_4_dashOnlineOverlays_data() { return overlayRows(false) }
    function test_4_dashOnlineOverlays(d) { walkOverlay(false, true, d) }
    function test_5_pdmOffline_data() { return walkRows(true) }
    function test_5_pdmOffline(d) { walkPage(true, false, d.page) }
    function test_6_pdmOfflineOverlays_data() { return overlayRows(true) }
    function test_6_pdmOfflineOverlays(d) { walkOverlay(true, false, d) }
    function test_7_pdmOnline_data() { return walkRows(true) }
    function test_7_pdmOnline(d) { walkPage(true, true, d.page) }
    function test_8_pdmOnlineOverlays_data() { return overlayRows(true) }
    function test_8_pdmOnlineOverlays(d) { walkOverlay(true, true, d) }
}
