.pragma library

// A button that closed a frame or a message box keeps its clicks for the
// double-click time: a test that clicks there again right away waits for it.
function gone(tc, item) {
    var root = item
    while (root.parent)
        root = root.parent
    tc.tryVerify(function() { return tc.findChild(root, "closingShield") === null }, 3000,
                 "the closing shields go")
}
