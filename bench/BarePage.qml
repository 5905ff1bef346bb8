import VESKO 1.0

// The bare frame: what every page and overlay is built on, with nothing in it.
BasicDialog {
    objectName: "barePage"
}
