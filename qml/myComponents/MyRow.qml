import QtQuick

// A row that spreads its children over its width: the first child starts
// at the left padding, the last one ends at the right padding.
Row {
    id: row

    property bool debug: false

    leftPadding: 40 * AppStyle.pixelScale
    rightPadding: leftPadding

    function calcSpacing() {
        var sum = 0
        for (var i = 0; i < children.length; ++i) {
            sum += children[i].width
            if (debug)
                console.debug(AppLog.ui, "children[i].width " + children[i].width)
        }
        var n = children.length
        var result = 0
        // fewer than two children leave nothing to spread
        if (n > 1 && width > sum + leftPadding + rightPadding)
            result = (width - sum - leftPadding - rightPadding) / (n - 1)
        spacing = result
        if (debug) {
            console.debug(AppLog.ui, "spacing: " + spacing)
            console.debug(AppLog.ui, "childrenWidth: " + sum)
            console.debug(AppLog.ui, "children.length: " + n)
        }
    }

    onChildrenRectChanged: calcSpacing()
    Component.onCompleted: calcSpacing()
}
