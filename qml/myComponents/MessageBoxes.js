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
