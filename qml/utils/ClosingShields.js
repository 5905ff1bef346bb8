.pragma library

// The shields a closing frame or message box leaves behind (ClosingShield.qml),
// so that the clicks meant for it never reach what lies beneath it.

var component = null
// why the last shield could not be made ("" when it was)
var lastError = ""

function make(parentItem, props) {
    lastError = ""
    if (!parentItem)
        return null
    if (!component)
        component = Qt.createComponent("qrc:/VESKO/qml/myComponents/ClosingShield.qml")
    if (component.status !== 1 /* Component.Ready */) {
        lastError = "ClosingShield component error: " + component.errorString()
        return null
    }
    return component.createObject(parentItem, props)
}

// Over `frame` (in its parent, just above it) until it has gone; it takes
// the keys too when `focusAfter` is given, and hands them on to that.
function cover(frame, focusAfter, byKey) {
    var shield = make(frame.parent, { x: frame.x, y: frame.y, width: frame.width, height: frame.height,
                                      z: frame.z, owner: frame, focusAfter: focusAfter || null,
                                      focusByKey: byKey === true })
    if (shield && focusAfter)
        shield.forceActiveFocus()
    return shield
}

// Over the button that closed a frame or box, for the system's double-click
// time: the second click of a double-click stops there instead of pressing
// what lay under the button. It lies in `layer` (where the frame or box was
// opened) at `z`, above everything there that was opened before it; what
// opens after it lies above it and takes its clicks.
function holdButton(button, layer, z) {
    if (!button || !button.visible || button.width <= 0)
        return null
    return holdRect(button, 0, 0, button.width, button.height, layer, z)
}

// The same over a rect of `item` (its own coordinates).
function holdRect(item, x, y, width, height, layer, z) {
    if (!layer)
        return null
    var distance = Math.max(4, Qt.styleHints.mouseDoubleClickDistance)
    var corner = item.mapToItem(layer, x, y)
    return make(layer, { x: corner.x - distance, y: corner.y - distance,
                         width: width + 2 * distance, height: height + 2 * distance,
                         z: z || 0, timed: true, holdMs: Qt.styleHints.mouseDoubleClickInterval })
}
