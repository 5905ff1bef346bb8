import QtQml
import VESKO 1.0
import "../myComponents/MessageBoxes.js" as MessageBoxes
import "Keypads.js" as Keypads
import "PdmRules.js" as PdmRules

// The window's services whose scripts its first frame does not need: the window
// makes this object once that frame is drawn (at once when it is made without
// homeAfterFirstFrame), or at the first call before it, so that the scripts load
// after the frame.
QtObject {
    // The keypad models a user can choose, in the chooser's order.
    readonly property var keypadCatalogue: Keypads.catalogue

    // A message box on `parentItem` (MessageBoxes.js); null when none could be made.
    function openMessageBox(parentItem, props, handlers) {
        var box = MessageBoxes.open(parentItem, props, handlers)
        if (!box && MessageBoxes.lastError !== "")
            console.warn(AppLog.ui, MessageBoxes.lastError)
        return box
    }

    function keypadName(k, settings) { return Keypads.keypadName(k, settings) }

    function watchdogTick(errors, linkOnline, interval) { return PdmRules.watchdogTick(errors, linkOnline, interval) }
}
