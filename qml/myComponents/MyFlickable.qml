import QtQuick

// Scrolling area whose programmatic scrolling is animated, with a thin
// position bar and a function that scrolls an item into view.
Flickable {
    id: flick

    property Rectangle scrollbar: Rectangle {
        parent: flick
        anchors.right: parent ? parent.right : undefined
        width: 15 * AppStyle.pixelScale
        radius: width / 2
        color: "black"
        opacity: 0.9
        y: flick.visibleArea.yPosition * flick.height
        height: flick.visibleArea.heightRatio * flick.height
        z: 1

        // any colour assigned to the bar flashes it and leaves it blue
        Behavior on color {
            SequentialAnimation {
                loops: 5
                ColorAnimation { from: "#2385b2"; to: "black"; duration: 300 }
                ColorAnimation { from: "black"; to: "#2385b2"; duration: 300 }
            }
        }
    }

    Behavior on contentY {
        NumberAnimation { duration: 500; easing.type: Easing.InOutQuad }
    }

    function ensureItemVisibleY(item, margin) {
        if (!item)
            return
        var m = margin === undefined ? 0 : margin
        var y = item.mapToItem(flick.contentItem, 0, 0).y
        var itemTop = y - m
        var itemBottom = y + item.height + m
        var viewTop = contentY
        var viewBottom = contentY + height
        if (itemTop >= viewTop && itemBottom <= viewBottom)
            return
        if (itemTop < viewTop)
            contentY = Math.max(0, itemTop)
        else
            contentY = Math.max(0, Math.min(contentHeight - height, Math.max(0, itemBottom - height)))
    }

    function scroll_to_item_vert(item, margin) {
        Qt.callLater(function() {
            if (item && item.parent !== undefined && typeof item.mapToItem === "function")
                ensureItemVisibleY(item, margin)
        })
    }
}
