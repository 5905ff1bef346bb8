import QtQuick
import VeskoText 1.0

// The chosen row's text on the closed face of a drop-down list, left of its
// arrow; a choice a little too long for the box shrinks, a long one takes two
// lines, before it is cut. A combo drawn in capitals shows the program's words
// in capitals and a name its row marks (Capitals.asWritten) as written.
// `combo` is the control it belongs to.
Item {
    id: holder

    property var combo: null
    property int pixelSize: AppStyle.basicFontSize

    Text {
        textFormat: Text.PlainText
        readonly property real margin: holder.combo ? holder.combo.height / 3 : 0
        x: margin
        width: parent.width - 3 * margin
        height: holder.combo ? holder.combo.height : 0
        readonly property string rowText: holder.combo ? holder.combo.currentText : ""
        text: holder.combo && holder.combo.uppercase ? ShownText.inCapitals(rowText) : ShownText.plain(rowText)
        color: holder.combo && holder.combo.pressed ? "white" : (holder.combo ? holder.combo.textColor : "white")
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: Math.max(1, holder.pixelSize)
        font.family: AppStyle.fontFamily
        font.capitalization: Font.MixedCase
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        fontSizeMode: Text.Fit
        minimumPixelSize: Math.max(1, Math.floor(0.6 * holder.pixelSize))
        elide: Text.ElideRight
        smooth: true
    }
}
