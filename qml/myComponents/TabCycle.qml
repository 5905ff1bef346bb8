import QtQuick
import "../utils/FocusChain.js" as FocusChain

// Tab and Shift+Tab of a frame or overlay: while it or an item on it has the
// keyboard focus, the focus goes round its enabled, visible controls in
// reading order (utils/FocusChain.js), scrolling a list to the one reached.
Item {
    id: cycle

    property Item frame: parent
    // the part of the frame whose controls Tab goes round (the frame, or an
    // inner panel that keeps the keys while it shows)
    property Item within: frame

    readonly property bool holdsFocus: {
        for (var item = Window.activeFocusItem; item; item = item.parent) {
            if (item === cycle.frame)
                return true
        }
        return false
    }

    function move(forward) {
        var stops = FocusChain.stops(within)
        var next = FocusChain.step(stops.length, FocusChain.indexOf(stops, Window.activeFocusItem), forward)
        if (next < 0)
            return
        FocusChain.reveal(stops[next])
        stops[next].forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }

    Shortcut {
        sequences: ["Tab"]
        enabled: cycle.holdsFocus && cycle.frame.enabled
        onActivated: cycle.move(true)
    }
    Shortcut {
        sequences: ["Shift+Tab", "Backtab"]
        enabled: cycle.holdsFocus && cycle.frame.enabled
        onActivated: cycle.move(false)
    }
}
