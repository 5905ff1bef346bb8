import QtQuick
import QtTest

// Random PDM blocks with the live data page open over the outputs list: both
// rebuild their rows from every block.
RandomBlocksCase {
    name: "RandomPdmBlocks"

    // every list page of the PDM, each with a random block arriving while it is open
    function test_pdm_list_pages() {
        runListPages(true, 201)
    }

    function test_pdm() {
        run(true, ["pdmOutputsList", "pdmRealtimeView"])
    }
}
