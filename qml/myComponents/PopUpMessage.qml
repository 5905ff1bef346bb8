import QtQuick
import VESKO 1.0

// The toast: a dark plate with a Wi-Fi icon that slides into the top right
// corner, stands two seconds and slides back up. The kernel's popUpSignal
// and any page emitting popUp(text) show a text on it.
Rectangle {
    id: toast
    objectName: "popUpMessage"

    signal popUp(string popUpText)

    readonly property real h: height
    property alias text: popUpLabel.text
    property alias showAnimation: popUpAnimationOnShow
    property alias hideAnimation: popUpAnimationOnHide
    property alias delayTimer: popUpDelay

    width: 0.3 * (parent ? parent.width : 0)
    height: width / 6
    anchors.right: parent ? parent.right : undefined
    anchors.rightMargin: h / 2
    anchors.top: parent ? parent.top : undefined
    anchors.topMargin: -2 * h
    z: 1
    color: "black"
    radius: 0.05 * width
    border.width: 1
    border.color: "white"
    opacity: 0.7
    smooth: true
    antialiasing: true

    onPopUp: function(popUpText) {
        popUpLabel.text = popUpText
        // a text arriving while the toast leaves brings it back
        if (popUpAnimationOnHide.running)
            popUpAnimationOnHide.stop()
        if (popUpAnimationOnShow.running)
            return
        // Standing where the slide-in would end: nothing moves, so no animation
        // runs (the window draws no frames for it); the stand goes on as it was.
        if (anchors.topMargin === popUpAnimationOnShow.to) {
            if (!popUpDelay.running)
                popUpDelay.start()
            return
        }
        popUpAnimationOnShow.start()
    }

    Item {
        id: iconWrapper
        anchors.left: parent.left
        anchors.leftMargin: toast.h / 5
        anchors.verticalCenter: parent.verticalCenter
        height: toast.h
        width: 1.4 * toast.h
        Image {
            id: iconImage
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/VESKO/images/icons/settings/wifi_white.svg"
            sourceSize.width: Math.max(1, Math.floor(0.9 * toast.h))
        }
    }

    // two lines fit the plate with a margin all round; a longer text shrinks
    Text {
        id: popUpLabel
        objectName: "popUpLabel"
        textFormat: Text.PlainText
        anchors.left: iconWrapper.right
        anchors.right: parent.right
        anchors.rightMargin: toast.h / 5
        anchors.verticalCenter: parent.verticalCenter
        height: 0.8 * toast.h
        color: "white"
        font.pixelSize: Math.max(1, Math.floor(toast.h / 3.1))
        font.family: cFontLoaderMediumItalic.name
        font.capitalization: Font.AllUppercase
        fontSizeMode: Text.Fit
        minimumPixelSize: Math.max(1, Math.floor(toast.h / 5))
        maximumLineCount: 2
        elide: Text.ElideRight
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        smooth: true
        text: "нет связи c\nустройством"
    }

    NumberAnimation {
        id: popUpAnimationOnShow
        target: toast
        property: "anchors.topMargin"
        to: toast.h / 2
        duration: 800
        easing.type: Easing.OutElastic
        onStopped: if (!popUpDelay.running) popUpDelay.start()
    }

    Timer {
        id: popUpDelay
        interval: 2000
        repeat: false
        onTriggered: popUpAnimationOnHide.start()
    }

    NumberAnimation {
        id: popUpAnimationOnHide
        target: toast
        property: "anchors.topMargin"
        to: -2 * toast.h
        duration: 800
        easing.type: Easing.InElastic
    }

    Connections {
        target: veskoKernel
        function onPopUpSignal(popUpText) { toast.popUp(popUpText) }
    }
}
