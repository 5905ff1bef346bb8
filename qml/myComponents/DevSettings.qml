pragma Singleton
import QtQuick

// The two device settings models every page edits. The main window assigns
// them once, at start-up, from the kernel; the models are reloaded in place
// afterwards, so bindings to them stay valid for the life of the program.
QtObject {
    property QtObject pdm: null
    property QtObject dash: null
}
