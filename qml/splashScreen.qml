import QtQuick

// The content area's first screen, until the selected device's home screen
// replaces it.
Rectangle {
    anchors.fill: parent
    color: "black"

    Image {
        objectName: "splashImage"
        anchors.centerIn: parent
        source: "image://svg/qrc:/VESKO/images/splash.svg"
        sourceSize.width: Math.max(1, Math.floor(parent.width / 4))
        smooth: true
        antialiasing: true
    }
}
