import QtQuick
import QtQuick.Controls
import QtTest
import VESKO 1.0
import VeskoTest 1.0
import "ShotFixture.js" as Fixture
import "../../qml/utils/ShellRules.js" as Rules
import "LayoutAllowances.js" as Layout

// The whole program walked as a user would: for the dash and for the PDM, first
// offline, then online against the device emulator, every page of the settings
// stack is opened with what its callers pass, given time for its loads and closed
// with its header's back button; then every overlay the window creates, each
// closed the user's way (Escape, its close corner or its buttons). Any QML
// warning fails the row that raised it (the row names the page), and so does a
// page or overlay still alive after it was closed. Every page and overlay is
// checked for texts cut, lying over another control or crossed by a row's
// line (LayoutCheck) in the window a 1280x800 screen gives and again after a
// resize to what a 960x540 and a 960x600 screen give (sizes, below); the texts
// it may cut are listed in LayoutAllowances.js.
WalkCase {
    id: tc
    name: "Walk"

    // The window on a 1280x800 screen and on a 960x540 screen at their least
    // height (900x515, 672x373), and on a 960x600 screen at the height a window
    // first opened on a larger screen keeps (its saved 562 fits the screen):
    // 672x562, the tallest the narrow window is drawn at with a saved height.
    readonly property var sizes: [Rules.desktopWindowSize(1280, 75), Rules.desktopWindowSize(960, 75),
                                  { width: Rules.desktopWindowSize(960, 75).width,
                                    height: Math.floor(Rules.desktopWindowSize(1280, 75).width / 1.6) }]

    function openWindow() {
        openWindowSized(sizes[0])
    }

    function resizeTo(size) {
        // the offscreen platform says it cannot pass on the window's new
        // minimum and maximum sizes, once for each
        if (window.width !== size.width) {
            for (var i = 0; i < 3; ++i)
                ignoreWarning("This plugin does not support propagateSizeHints()")
        }
        window.width = size.width
        window.height = size.height
        waitForRendering(window.contentItem, 3000)
    }

    // a popup (the message boxes) is checked through the item it shows
    function shownItem(overlay) {
        return overlay.childAt !== undefined ? overlay : overlay.contentItem.parent
    }

    // the pages whose header never shows "Применить"
    readonly property var noApply: ["Update", "Wifi", "LapsLogDialog", "PdmRealtimeDataDialog"]

    // Checked at both sizes; a page also with "Применить" shown in its header,
    // which leaves its title the least room (the page closes right after, so
    // the button's binding may go).
    function inspect(overlay, tag) {
        var item = shownItem(overlay)
        var apply = overlay.fullScreen === true && noApply.indexOf(overlay.objectName) < 0
                    ? overlay.applyButtonRight : null
        var faults = []
        var check = function(size) {
            // a list still placing its rows after a resize settles first (up to
            // 5 s: seconds on a loaded machine or the sanitizer build): only what
            // stays is a slip
            var f = LayoutCheck.faults(item, tag, Layout.allowed)
            for (var t = 0; t < 50 && f.length > 0; ++t) {
                wait(100)
                f = LayoutCheck.faults(item, tag, Layout.allowed)
            }
            for (var k = 0; k < f.length; ++k) {
                var line = size.width + "x" + size.height + (apply && apply.visible ? " (Применить shown) " : " ") + f[k]
                if (faults.indexOf(line) < 0)
                    faults.push(line)
            }
        }
        check(sizes[0])
        if (apply) {
            var shown = apply.visible
            apply.visible = !shown
            waitForRendering(window.contentItem, 3000)
            check(sizes[0])
            resizeTo(sizes[1])
            check(sizes[1])
            apply.visible = shown
            waitForRendering(window.contentItem, 3000)
        } else {
            resizeTo(sizes[1])
        }
        check(sizes[1])
        for (var n = 2; n < sizes.length; ++n) {
            resizeTo(sizes[n])
            check(sizes[n])
        }
        resizeTo(sizes[0])
        slips = faults
    }

    // the slips of the page or overlay a row walked, once it has been closed
    property var slips: []
    function noSlips() {
        var found = slips
        slips = []
        verify(found.length === 0, found.length + " layout slip(s):\n" + found.join("\n"))
    }

    // the walk's order: dash offline, dash online, PDM offline, PDM online
    function test_1_dashOffline_data() { return walkRows(false) }
    function test_1_dashOffline(d) { walkPage(false, false, d.page); noSlips() }
    function test_2_dashOfflineOverlays_data() { return overlayRows(false) }
    function test_2_dashOfflineOverlays(d) { walkOverlay(false, false, d); noSlips() }
    function test_3_dashOnline_data() { return walkRows(false) }
    function test_3_dashOnline(d) { walkPage(false, true, d.page); noSlips() }
    function test_4_dashOnlineOverlays_data() { return overlayRows(false) }
    function test_4_dashOnlineOverlays(d) { walkOverlay(false, true, d); noSlips() }
    function test_5_pdmOffline_data() { return walkRows(true) }
    function test_5_pdmOffline(d) { walkPage(true, false, d.page); noSlips() }
    function test_6_pdmOfflineOverlays_data() { return overlayRows(true) }
    function test_6_pdmOfflineOverlays(d) { walkOverlay(true, false, d); noSlips() }
    function test_7_pdmOnline_data() { return walkRows(true) }
    function test_7_pdmOnline(d) { walkPage(true, true, d.page); noSlips() }
    function test_8_pdmOnlineOverlays_data() { return overlayRows(true) }
    function test_8_pdmOnlineOverlays(d) { walkOverlay(true, true, d); noSlips() }
}
