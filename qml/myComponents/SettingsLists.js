.pragma library

// The settings store gives lists back as text: a list of strings, a single
// string for a one-element list, or nothing for an empty one. Read them as
// a list of numbers.
function toIntList(value) {
    if (value === undefined || value === null)
        return []
    var items
    if (Array.isArray(value))
        items = value
    else if (typeof value === "string")
        items = value.trim() === "" ? [] : value.split(",")
    else if (typeof value === "number")
        items = [value]
    else if (typeof value === "object" && typeof value.length === "number")
        items = Array.prototype.slice.call(value)
    else
        return []
    var out = []
    for (var i = 0; i < items.length; ++i) {
        var n = parseInt(String(items[i]).trim(), 10)
        out.push(isNaN(n) ? 0 : n)
    }
    return out
}
