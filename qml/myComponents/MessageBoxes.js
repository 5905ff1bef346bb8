.pragma library

// Opens a MessageDialog on the given parent item and connects the caller's
// handlers: a function is called with the box on acceptance; an object may
// carry `accepted` and `canceled` functions. The window's createDialog; the
// box is named "messageBox" unless props name it. Null when no box could be
// made; lastError then says why.
var lastError = ""

function open(parentItem, props, handlers) {
    lastError = ""
    var component = Qt.createComponent("qrc:/VESKO/qml/myComponents/MessageDialog.qml")
    if (component.status === 3 /* Component.Error */) {
        lastError = "MessageDialog component error: " + component.errorString()
        return null
    }
    if (component.status !== 1 /* Component.Ready */)
        return null
    var initial = {}
    for (var key in props || {})
        initial[key] = props[key]
    if (initial.objectName === undefined)
        initial.objectName = "messageBox"
    var box = component.createObject(parentItem, initial)
    if (!box) {
        lastError = "MessageDialog createObject failed"
        return null
    }
    if (typeof handlers === "function") {
        box.onAccepted.connect(function() { handlers(box) })
    } else if (handlers) {
        if (typeof handlers.accepted === "function")
            box.onAccepted.connect(function() { handlers.accepted(box) })
        if (typeof handlers.canceled === "function")
            box.onCanceled.connect(function() { handlers.canceled(box) })
    }
    return box
}

// The stops Tab goes round in a box, in order: the entry field of a prompt,
// the answer that changes nothing (the corner "×", else the cancel button),
// the cancel button after the "×", then OK. `has`: { entry, exit, cancel, ok }
// (ok false while OK waits out its delay); names "entry", "exit", "cancel", "ok".
function tabStops(has) {
    var stops = []
    if (has.entry)
        stops.push("entry")
    if (has.exit)
        stops.push("exit")
    if (has.cancel)
        stops.push("cancel")
    if (has.ok)
        stops.push("ok")
    return stops
}

// The answer a box's first ring and Escape go to: the one that changes
// nothing ("exit", "cancel"; "" for a notice, which Escape only closes).
function safeAnswer(has) {
    return has.exit ? "exit" : (has.cancel ? "cancel" : "")
}

// Where Tab (forward) or Shift+Tab goes in a box from the stop `from`
// ("" while no Tab has been pressed in the box yet: the first ring, either
// way, is on the safe answer, else on the first stop). "" when there is none.
function nextStop(stops, from, forward, safe) {
    if (stops.length === 0)
        return ""
    var at = from === "" ? -1 : stops.indexOf(from)
    if (at < 0)
        return safe !== "" && stops.indexOf(safe) >= 0 ? safe : stops[0]
    return stops[(at + (forward ? 1 : stops.length - 1)) % stops.length]
}
