pragma Singleton
import QtQuick
import VESKO 1.0

// The two device settings models every page edits. The main window assigns
// them once, at start-up, from the kernel; the models are reloaded in place
// afterwards, so bindings to them stay valid for the life of the program.
QtObject {
    property PdmSettings pdm: null
    property VeskoSettings dash: null
}
