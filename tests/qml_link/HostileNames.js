.pragma library
.import "../../qml/utils/TextLimits.js" as TextLimits

// Settings whose names look like markup: a bold tag with an entity, and an image
// whose source is the loopback HTTP server (127.1 is 127.0.0.1). A label that
// renders such a name shows bold text or fetches the image; a label that shows
// the name as the user typed it shows the characters. Each name fits its field.

function image(port) { return '<img src="http://127.1:' + port + '">' }

// A name for a field keeping `capacity` bytes: the image where it fits (every
// other field, so that both kinds reach lists), else the bold markup and a tag
// telling which field it is.
function name(port, capacity, index, tag) {
    var img = image(port)
    var both = "<b>&amp;" + img
    var text = TextLimits.fits(both, capacity) ? both
             : index % 2 === 0 && TextLimits.fits(img, capacity) ? img
             : TextLimits.cut("<b>&amp;" + tag + "</b>", capacity)
    if (!isHostile(text))
        throw new Error("no room for markup in a " + capacity + "-byte field")
    return text
}

// whether a text holds a hostile name as it is (not escaped)
function isHostile(text) {
    return typeof text === "string" && /<b>|<img/i.test(text)
}

// whether a text holds a hostile name escaped for rich text
function isEscaped(text) {
    return typeof text === "string" && /&lt;b&gt;|&lt;img/i.test(text)
}

// The requests among `requests` (the server's record) that the program's own
// services (update check, server ping, the device's web page) did not make:
// what a name made a label fetch.
function fetched(requests) {
    return requests.filter(function(r) {
        return !/^GET \/(app\.php\?|downloads\/getUpdate\.php\?|getData\.htm )/.test(r)
    })
}

function names(port, count, capacity, tag) {
    var list = []
    for (var i = 0; i < count; ++i)
        list.push(name(port, capacity, i, tag + (i + 1)))
    return list
}

var Field = 32 // most name fields: 32 bytes with the terminating zero

function renameKeypad(port, keypad, tag) {
    keypad.buttonsNames = names(port, keypad.buttonsNames.length, TextLimits.fieldCapacity(Field), tag)
}

// CAN inputs keep a name only while they take data from an enabled receive
// message: message 1 is enabled and the first inputs of each kind use it.
var canInputsNamed = 4

// The PDM's transmit message 1 sends the states of named channels: output 1,
// input 2 and CAN input 1 (type and channel of each field's source).
var namedSources = [[3, 0], [1, 1], [28, 0]]

function renameCan(port, can, sources) {
    var message = can.canInMessages[0]
    message.canId = 0x123
    message.frameSize = 8
    message.isMessageEnabled = true
    var cap = TextLimits.fieldCapacity(Field)
    var lists = [[can.canDigitalInputs, "cd"], [can.canAnalogInputs, "ca"]]
    for (var l = 0; l < lists.length; ++l) {
        var inputs = lists[l][0]
        for (var i = 0; i < inputs.length && i < canInputsNamed; ++i) {
            inputs[i].canInMessageIndex = 0
            inputs[i].dataByteIndex = i
            inputs[i].isInputEnabled = true
            if (inputs[i].inputName !== undefined) // the dash's analog inputs have no name
                inputs[i].inputName = name(port, cap, i, lists[l][1] + (i + 1))
        }
    }
    if (!sources)
        return
    var out = can.canOutMessages[0]
    out.canId = 0x321
    out.frameSize = 8
    out.isMessageEnabled = true
    for (i = 0; i < sources.length; ++i) {
        var field = out.userData[i]
        field.inChannelType = sources[i][0]
        field.inChannel = sources[i][1]
        field.dataSize = 8
        field.dataByteIndex = i
    }
}

function renameFunctions(port, functions, tag) {
    for (var i = 0; i < functions.length; ++i) {
        if (functions[i].functionName !== "" || i < 3)
            functions[i].functionName = name(port, TextLimits.fieldCapacity(40), i, tag + (i + 1))
    }
}

// names each object of a list by its `property`
function renameAll(port, list, property, capacity, tag) {
    for (var i = 0; i < list.length; ++i)
        list[i][property] = name(port, capacity, i, tag + (i + 1))
}

function raise(model, flags) {
    for (var i = 0; i < flags.length; ++i)
        model[flags[i]] = true
}

// The PDM: outputs, inputs, functions, keypad buttons and inputs, CAN inputs,
// the device's name.
function renamePdm(port, pdm) {
    var cap = TextLimits.fieldCapacity(Field)
    renameAll(port, pdm.outputs, "outputName", cap, "o")
    renameAll(port, pdm.inputs, "inputName", cap, "i")
    renameFunctions(port, pdm.functions, "f")
    for (var i = 0; i < pdm.keypads.length; ++i) {
        renameKeypad(port, pdm.keypads[i], "k" + (i + 1) + "b")
        pdm.keypads[i].tic124InputsNames = names(port, pdm.keypads[i].tic124InputsNames.length, cap,
                                                 "k" + (i + 1) + "t")
    }
    renameCan(port, pdm.customCan, namedSources)
    pdm.other.deviceName = name(port, cap, 0, "pdm")
    raise(pdm, ["outputsHasChanges", "inputsHasChanges", "functionsHasChanges", "keypadsHasChanges",
                "customCanHasChanges", "otherHasChanges"])
}

// The dash: user analog sensors, user gauges, the owner's label, login and
// device name, keypad buttons, CAN inputs, logic functions, the start line.
function renameDash(port, dash) {
    var cap = TextLimits.fieldCapacity(Field)
    renameAll(port, dash.customAnalogSensors, "name", cap, "a")
    renameAll(port, dash.customSensors, "customShortName", TextLimits.fieldCapacity(24), "g")
    var common = dash.commonSettings
    common.userLabel = name(port, cap, 0, "label")
    common.userLogin = name(port, cap, 1, "login")
    common.deviceName = name(port, cap, 0, "dash")
    common.gpsAccelerationMeasureSettings.startPointName = name(port, cap, 1, "line")
    for (var i = 0; i < dash.extra.keypads.length; ++i)
        renameKeypad(port, dash.extra.keypads[i], "k" + (i + 1) + "b")
    renameCan(port, dash.extra.customCan)
    renameFunctions(port, dash.extra.functions, "f")
    raise(dash, ["customAnalogSensorsHasChanges", "customSensorsHasChanges", "commonSettingsHasChanges",
                 "extraSettingsHasChanges"])
    raise(dash.extra, ["keypadsHasChanges", "customCanHasChanges", "functionsHasChanges"])
}

// The labels under `root` that show a hostile name in a format that renders
// markup: "<objectName or type>: <text>" for each. Text items only: a text
// field shows what it holds as it is.
function renderedNames(root, plainFormat) {
    var found = []
    visit(root, function(item) {
        if (item.textFormat === undefined || !isHostile(item.text) || item.textFormat === plainFormat)
            return
        found.push(describe(item))
    })
    return found
}

// The visible texts under `root` that draw a hostile name in capitals (a name is
// shown as written: a label that quotes one takes it marked, as its markedText),
// or that show a name's marks, which only the rule of capitals should read.
function capitalisedNames(root, allUppercase) {
    var found = []
    visit(root, function(item) {
        if (item.textFormat === undefined || !item.visible || typeof item.text !== "string")
            return
        if (/[\u2068\u2069]/.test(item.text))
            found.push("marks shown: " + describe(item))
        else if ((isHostile(item.text) || isEscaped(item.text)) && item.font.capitalization === allUppercase)
            found.push("in capitals: " + describe(item))
    })
    return found
}

// how many texts under `root` show a hostile name, in any form
function shownNames(root) {
    var count = 0
    visit(root, function(item) {
        if (isHostile(item.text) || isEscaped(item.text))
            ++count
    })
    return count
}

function visit(item, fn) {
    if (!item)
        return
    fn(item)
    var kids = item.children
    if (!kids)
        return
    for (var i = 0; i < kids.length; ++i)
        visit(kids[i], fn)
}

function describe(item) {
    var path = []
    for (var p = item; p && path.length < 4; p = p.parent)
        path.unshift(p.objectName !== "" ? p.objectName : String(p).split("(")[0].split("_QML")[0])
    return path.join("/") + (item.visible ? "" : " (hidden)") + ": " + item.text
}
