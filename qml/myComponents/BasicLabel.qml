import QtQuick

// The program's text style: display font, capitals, the base size,
// vertically centred; on Windows and Android the face sits low, so the
// text is shifted up by 14 % of its height there.
Text {
    color: "black"
    text: ""
    verticalAlignment: Text.AlignVCenter
    font.family: AppStyle.fontFamily
    font.capitalization: Font.AllUppercase
    font.pixelSize: AppStyle.basicFontSize
    font.italic: false
    smooth: true
    topPadding: (Qt.platform.os === "android" || Qt.platform.os === "windows") ? contentHeight * -0.14 : 0
}
