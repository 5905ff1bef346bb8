import QtQuick

// The text of the dash screen previews. The screens are laid out for the dash's
// display face as the program draws it on Windows, where every label's text is
// lifted by 14 % of its height; the preview lifts it on every platform, so the
// numbers and captions keep the places the dash gives them.
BasicLabel {
    // The line height of the dash's own face, a little over its pixel size; the
    // face the preview draws with has a taller line, so layouts that size a box
    // by a big number's line use this instead.
    readonly property real faceHeight: font.pixelSize * 1.1

    topPadding: contentHeight * -0.14
}
