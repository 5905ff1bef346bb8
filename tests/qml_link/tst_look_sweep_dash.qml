import QtQuick
import QtTest

// Downloading a dash block and looking at every page and overlay changes nothing
// in the program's copy: an all-zero block, the factory block and random blocks.
LookSweepCase {
    name: "LookSweepDash"

    function test_blocks_data() {
        return [{ tag: "zero", block: "zero" }, { tag: "default", block: "default" },
                { tag: "random 3", block: 3 }, { tag: "random 17", block: 17 }]
    }
    function test_blocks(d) {
        sweep(false, d.block)
    }
}
