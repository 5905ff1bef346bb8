import QtQuick
import QtTest

// Random PDM blocks with the live data page open over the outputs list: both
// rebuild their rows from every block.
RandomBlocksCase {
    name: "RandomPdmBlocks"

    function test_pdm() {
        run(true, ["pdmOutputsList", "pdmRealtimeView"])
    }
}
