.pragma library

// Text put into a rich-text label (Text.StyledText or Text.RichText) as it was
// written: a user's or a device's name shows its characters instead of being
// read as markup, so a name like "<b>&amp;" or "<img src=...>" neither changes
// the label nor makes it fetch anything.
function escape(text) {
    return String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
                       .replace(/"/g, "&quot;").replace(/'/g, "&#39;")
}
