import QtQuick

// Icon cell at the left edge of a menu or list row.
Item {
    id: wrapper

    property string icon_src: ""

    anchors.left: parent ? parent.left : undefined
    anchors.leftMargin: 0.85 * height
    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
    height: AppStyle.basicRowHeight
    width: 1.4 * AppStyle.basicRowHeight

    Image {
        id: iconImage
        property real boxSide: 0.6 * wrapper.height
        anchors.centerIn: parent
        width: boxSide
        height: boxSide
        sourceSize.width: Math.floor(boxSide)
        fillMode: Image.PreserveAspectFit
        source: wrapper.icon_src
        smooth: true

        Component.onCompleted: {
            // wide icons get a larger box
            if (implicitHeight > 0 && implicitWidth / implicitHeight > 1.8)
                boxSide = Qt.binding(function() { return 0.8 * wrapper.height })
        }
    }
}
