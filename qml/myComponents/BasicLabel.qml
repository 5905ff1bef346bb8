import QtQuick
import VeskoText 1.0

// The program's text style: display font, capitals, the base size,
// vertically centred; on Windows and Android the face sits low, so the
// text is shifted up by 14 % of its height there. Plain text: names a user
// or a file brings are shown as they are, never read as markup; a page that
// builds rich text sets textFormat itself and escapes the names it puts in.
//
// A text that quotes a user's name is given as markedText, the name marked
// where the text is put together (Capitals.asWritten): the label shows it in
// capitals but for the marked names, which keep their letters. Given as text,
// the same sentence would show the name in capitals too.
Text {
    // a sentence with marked names; when set, text follows it
    property string markedText: ""

    color: "black"
    text: markedText === "" ? ""
        : textFormat === Text.PlainText ? ShownText.inCapitals(markedText) : ShownText.inCapitalsRich(markedText)
    textFormat: Text.PlainText
    verticalAlignment: Text.AlignVCenter
    font.family: AppStyle.fontFamily
    font.capitalization: markedText === "" ? Font.AllUppercase : Font.MixedCase
    font.pixelSize: AppStyle.basicFontSize
    font.italic: false
    smooth: true
    topPadding: (Qt.platform.os === "android" || Qt.platform.os === "windows") ? contentHeight * -0.14 : 0
}
