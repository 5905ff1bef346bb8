import QtQuick
import QtQuick.Controls.Basic

// Push button: filled rounded rectangle, capitalised italic caption, an
// optional icon left of the caption and an optional list icon at the right
// edge. Sizes itself from its caption and icon unless width/height are set;
// a caption wider than a button the page made narrow shrinks, then elides.
// Hover lightens the face; keyboard focus draws a ring around it.
Button {
    id: control

    property string color: "#67AA43"
    property string borderColor: "#000000"
    property real borderWidth: 0
    property real radius: 0.1 * height
    property int fontSize: AppStyle.basicFontSize * 1.2
    property string fontColor: "#fff"
    property int textHorizontalAlignment: Text.AlignHCenter
    property string listRightIcon: ""
    property bool isIcon: String(icon.source) !== ""
    property alias buttonIcon: iconImage
    property alias buttonLabel: label

    readonly property bool hasCaption: text !== ""
    // caption metrics at the full font size; an empty caption still measures one line
    readonly property real captionHeight: hasCaption ? natural.contentHeight : oneLine.contentHeight
    readonly property real captionWidth: hasCaption ? natural.contentWidth : 0
    readonly property real iconHeight: isIcon ? 1.2 * captionHeight : 0
    readonly property real iconWidth: isIcon ? iconImage.width : 0
    readonly property real sideMargin: 1.5 * (height - iconHeight) / 2
    // The caption may spill over its box (the box is a little narrower than the
    // caption by design) but never over the button: the room it has there, the
    // font size that fits it, and whether even the smallest size must elide.
    readonly property real captionBoxX: isIcon ? sideMargin + iconWidth + sideMargin : 25 * AppStyle.pixelScale
    readonly property real captionBoxWidth: width - 25 * AppStyle.pixelScale - captionBoxX
    readonly property real captionEdge: 6 * AppStyle.pixelScale
    readonly property real captionRoom: textHorizontalAlignment === Text.AlignHCenter
                                        ? captionBoxWidth + 2 * Math.max(0, Math.min(captionBoxX, width - captionBoxX - captionBoxWidth) - captionEdge)
                                        : (textHorizontalAlignment === Text.AlignRight ? captionBoxX + captionBoxWidth - captionEdge
                                                                                       : width - captionBoxX - captionEdge)
    readonly property int captionMinimumSize: Math.max(1, Math.floor(0.6 * fontSize))
    readonly property int captionFontSize: captionWidth > captionRoom && captionWidth > 0
                                           ? Math.max(captionMinimumSize, Math.floor(fontSize * captionRoom / captionWidth))
                                           : fontSize
    readonly property bool captionElides: captionWidth > 0 && fontSize * captionRoom / captionWidth < captionMinimumSize

    implicitHeight: 1.8 * captionHeight
    implicitWidth: 2 * sideMargin
                   + (isIcon ? iconWidth + (hasCaption ? 20 * AppStyle.pixelScale : 0) : 0)
                   + captionWidth

    hoverEnabled: true
    leftPadding: 0
    rightPadding: 0
    topPadding: 0
    bottomPadding: 0
    leftInset: 0
    rightInset: 0
    topInset: 0
    bottomInset: 0

    // one line of the caption font: the height of an empty caption
    Text {
        id: oneLine
        textFormat: Text.PlainText
        visible: false
        text: "A"
        font: natural.font
    }
    // the caption at its full size, for the button's own size
    Text {
        id: natural
        textFormat: Text.PlainText
        visible: false
        text: control.text
        font.family: AppStyle.fontFamily
        font.italic: true
        font.capitalization: Font.AllUppercase
        font.pixelSize: control.fontSize
    }

    background: Rectangle {
        implicitWidth: 0
        implicitHeight: 0
        radius: control.radius
        border.width: control.borderWidth
        border.color: control.borderColor
        color: !control.enabled ? "#444"
                                : (control.pressed ? "#F0D438"
                                                   : (control.hovered ? Qt.lighter(control.color, 1.15) : control.color))
        Behavior on color {
            ColorAnimation { duration: 600; easing.type: Easing.Linear }
        }
        Rectangle {
            objectName: "focusRing"
            anchors.fill: parent
            anchors.margins: -3
            radius: control.radius + 3
            color: "transparent"
            border.width: 2
            border.color: "#F0D438"
            visible: control.visualFocus
        }
    }

    // The face (icon, caption, list icon) is declared here and handed over by id:
    // ids inside an object written straight into the deferred contentItem would
    // take it out of deferred creation.
    contentItem: face

    Item {
        id: face
        implicitWidth: 0
        implicitHeight: 0

        Image {
            id: iconImage
            source: control.icon.source
            height: control.iconHeight
            // width from the image's aspect ratio at the exact icon height
            width: implicitHeight > 0 ? control.iconHeight * implicitWidth / implicitHeight : 0
            sourceSize.height: control.iconHeight
            fillMode: Image.PreserveAspectFit
            x: control.sideMargin
            anchors.verticalCenter: parent.verticalCenter
            visible: control.isIcon
            smooth: true
        }

        Text {
            id: label
            textFormat: Text.PlainText
            text: control.text
            x: control.captionElides ? 0.5 * control.captionBoxX : control.captionBoxX
            width: control.captionElides ? control.width - control.captionBoxX : control.captionBoxWidth
            height: control.captionHeight
            y: (control.height - control.captionHeight) / 2 * 1.1
            horizontalAlignment: control.captionElides ? Text.AlignLeft : control.textHorizontalAlignment
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.NoWrap
            elide: control.captionElides ? Text.ElideRight : Text.ElideNone
            color: !control.enabled ? "gray" : (control.pressed ? "#333" : control.fontColor)
            font.family: AppStyle.fontFamily
            font.italic: true
            font.capitalization: Font.AllUppercase
            font.pixelSize: control.captionFontSize
            smooth: true
        }

        Image {
            id: rightIcon
            readonly property int iconH: 0.3 * control.height
            source: control.listRightIcon
            visible: control.listRightIcon !== ""
            height: iconH
            width: implicitWidth
            sourceSize.height: iconH
            fillMode: Image.PreserveAspectFit
            anchors.right: parent.right
            anchors.rightMargin: 0.3 * control.height
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
