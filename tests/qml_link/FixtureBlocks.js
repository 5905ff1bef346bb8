.pragma library

// Random device blocks made to need no repair when the program loads them (a
// repair waits for Apply, which a test of a plain download does not expect).

// Dash: every sensor in an analog group the program knows (0..11), every user
// sensor named.
function dashInOrder(buffer) {
    var block = new Uint8Array(buffer)
    for (var i = 0; i < 64; ++i) {
        var rec = 2040 + 60 * i
        block[rec + 1] %= 12
        if (i >= 32 && (block[rec + 4] < 0x21 || block[rec + 4] > 0x7e))
            block[rec + 4] = 0x41
    }
    return block.buffer
}

// PDM: no function is a global function or a counter, so the global list needs
// no numbering. The caller seals the block again (LinkTest.sealedPdmBlock).
function pdmInOrder(buffer) {
    var b = new Uint8Array(buffer)
    for (var j = 0; j < 200; ++j)
        b[7040 + 88 * j + 40] &= ~((1 << 1) | (1 << 6))
    return b.buffer
}
