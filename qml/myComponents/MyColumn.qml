import QtQuick

// A column that spreads its children over its height, with an optional
// upper bound for the gap. The top padding counts at both ends.
Column {
    id: column

    property int maxSpacing: 0
    property bool dynamicHeight: false
    property bool debug: false

    function calcSpacing() {
        var sum = 0
        for (var i = 0; i < children.length; ++i) {
            sum += children[i].height
            if (debug)
                console.debug(AppLog.ui, "children[i].height " + children[i].height)
        }
        var n = children.length
        var autoSpacing = 0
        // fewer than two children leave nothing to spread
        if (n > 1 && height > sum + 2 * topPadding)
            autoSpacing = (height - sum - 2 * topPadding) / (n - 1)
        spacing = (maxSpacing > 0 && autoSpacing > maxSpacing) ? maxSpacing : autoSpacing
        if (debug) {
            console.debug(AppLog.ui, "spacing: " + spacing)
            console.debug(AppLog.ui, "childrenHeight: " + sum)
            console.debug(AppLog.ui, "children.length: " + n)
        }
    }

    onChildrenRectChanged: calcSpacing()
    onHeightChanged: {
        if (dynamicHeight)
            calcSpacing()
    }
    Component.onCompleted: calcSpacing()
}
