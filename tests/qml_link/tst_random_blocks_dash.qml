import QtQuick
import QtTest

// Random dash blocks with the home screen shown in each of its modes (the gauges'
// scales, ticks and labels follow the sensors' ranges) over the sensor list.
RandomBlocksCase {
    name: "RandomDashBlocks"
    // of the sixty blocks, seeds 8 and 12 hold sensors of ranges past 15000

    // every list page of the dash, each with a random block arriving while it is open
    function test_dash_list_pages() {
        runListPages(false, 101)
    }

    function test_dash() {
        run(false, ["allSensorsConfigDialog"])
    }
}
