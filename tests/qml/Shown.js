.pragma library

// What a user sees on a control.

// What the closed face of a drop-down list shows: the chosen row's text as
// drawn, in the capitals its font draws.
function faceText(combo) {
    var face = combo.contentItem
    var kids = face ? face.children : []
    for (var i = 0; i < kids.length; ++i) {
        var t = kids[i]
        if (typeof t.text === "string" && t.font !== undefined)
            return t.font.capitalization === 1 /* Font.AllUppercase */ ? t.text.toUpperCase() : t.text
    }
    return ""
}

