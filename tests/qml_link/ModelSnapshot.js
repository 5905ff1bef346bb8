.pragma library

// Everything a settings model holds, as the pages see it: every property of the
// model and of every object it reaches (sensors, outputs, functions, tables...),
// flattened to "path": "value" text. Two snapshots differ exactly where the
// model was changed; functions and signals are left out.

function isQObject(v) {
    return v !== null && typeof v === "object" && typeof v.objectNameChanged === "function"
}

function hex(buffer) {
    var b = new Uint8Array(buffer)
    var s = ""
    for (var i = 0; i < b.length; ++i)
        s += (b[i] < 16 ? "0" : "") + b[i].toString(16)
    return s
}

function walk(v, path, out, seen, depth) {
    if (v === undefined || v === null) {
        out[path] = String(v)
        return
    }
    var t = typeof v
    if (t === "function")
        return
    if (t === "number") {
        out[path] = isNaN(v) ? "NaN" : String(v)
        return
    }
    if (t !== "object") {
        out[path] = JSON.stringify(v)
        return
    }
    if (v instanceof ArrayBuffer) {
        out[path] = hex(v)
        return
    }
    if (depth > 8) {
        out[path] = "(deeper)"
        return
    }
    if (isQObject(v)) {
        if (seen.indexOf(v) >= 0) {
            out[path] = "(seen)"
            return
        }
        seen.push(v)
        for (var k in v) {
            if (k === "objectName")
                continue
            var x
            try {
                x = v[k]
            } catch (e) {
                continue
            }
            if (typeof x !== "function")
                walk(x, path + "." + k, out, seen, depth + 1)
        }
        return
    }
    if (typeof v.length === "number") {
        out[path + ".length"] = String(v.length)
        for (var i = 0; i < v.length; ++i)
            walk(v[i], path + "[" + i + "]", out, seen, depth + 1)
        return
    }
    for (var key in v)
        walk(v[key], path + "." + key, out, seen, depth + 1)
}

function snapshot(model, name) {
    var out = {}
    walk(model, name, out, [], 0)
    return out
}

// "path: before -> after" for every value that differs, at most `most`.
function differences(before, after, most) {
    var found = []
    var keys = Object.keys(before)
    for (var i = 0; i < keys.length && found.length < most; ++i) {
        var k = keys[i]
        if (before[k] !== after[k])
            found.push(k + ": " + before[k] + " -> " + after[k])
    }
    var added = Object.keys(after)
    for (i = 0; i < added.length && found.length < most; ++i) {
        if (!(added[i] in before))
            found.push(added[i] + ": (none) -> " + after[added[i]])
    }
    return found
}
