import QtQuick

// The program's text style: display font, capitals, the base size,
// vertically centred; on Windows and Android the face sits low, so the
// text is shifted up by 14 % of its height there. Plain text: names a user
// or a file brings are shown as they are, never read as markup; a page that
// builds rich text sets textFormat itself and escapes the names it puts in.
Text {
    color: "black"
    text: ""
    textFormat: Text.PlainText
    verticalAlignment: Text.AlignVCenter
    font.family: AppStyle.fontFamily
    font.capitalization: Font.AllUppercase
    font.pixelSize: AppStyle.basicFontSize
    font.italic: false
    smooth: true
    topPadding: (Qt.platform.os === "android" || Qt.platform.os === "windows") ? contentHeight * -0.14 : 0
}
