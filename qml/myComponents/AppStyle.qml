pragma Singleton
import QtQuick

// Scale factor of the whole interface and the standard control sizes.
// The window writes appWindowWidth on every change of its width; every
// design size is given for a canvas 1280 pixels wide.
QtObject {
    id: style

    property real appWindowWidth: 0
    readonly property real pixelScale: appWindowWidth / 1280

    // int members keep whole pixels: the product is truncated toward zero
    readonly property int comboHeight: 45 * pixelScale
    readonly property int textInputHeight: 50 * pixelScale
    readonly property int checkboxHeight: 45 * pixelScale
    readonly property int spinboxHeight: 50 * pixelScale
    readonly property int basicRowHeight: 90 * pixelScale * 0.85
    readonly property int basicFontSize: 24 * pixelScale * 0.85
    readonly property int basicTitleSize: 30 * pixelScale * 0.85
    readonly property string borderColor: "#b6b6b6"
    // a value a page only offers for a setting that holds none yet
    readonly property string unsetValueColor: "#9a9a9a"

    // The display face (medium italic) from the application's resources. The
    // main window's cFontLoaderMediumItalic loads the same file, so both give
    // the same family; controls read it here so that they also work in a
    // window of their own (tests, the control gallery).
    readonly property FontLoader displayFontLoader: FontLoader {
        source: "qrc:/VESKO/fonts/Roboto-MediumItalic.ttf"
    }
    readonly property string fontFamily: displayFontLoader.name

    readonly property bool isMobile: Qt.platform.os === "android" || Qt.platform.os === "ios"
}
