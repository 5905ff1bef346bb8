import QtQuick
import VESKO 1.0

// The toast: a dark plate with a Wi-Fi icon that slides into the top right
// corner, stands two seconds and slides back up. The kernel's popUpSignal
// and any page emitting popUp(text) show a text on it. It keeps clear of the
// controls of the frame it comes over: over a settings page it stands in the
// page's header band left of the header's buttons, over an overlay frame
// showing its close button (which holds the top right corner) in the top left
// corner; over a frame the plate is opaque, so that no text shows through its
// own.
Rectangle {
    id: toast
    objectName: "popUpMessage"

    signal popUp(string popUpText)

    // the size unit: the plate's height while its text takes one or two lines
    readonly property real h: width / 6
    property alias text: popUpLabel.text
    property alias showAnimation: popUpAnimationOnShow
    property alias hideAnimation: popUpAnimationOnHide
    property alias delayTimer: popUpDelay
    // the frame on top of the window when the toast was last shown, while it lives
    property Item coveredFrame: null
    readonly property var frame: coveredFrame // a page or overlay frame: looked up by name
    readonly property Item coveredHeader: frame && frame.fullScreen === true && frame.header.visible
                                          ? frame.header : null
    // an overlay frame centres its texts below its close button, leaving the top left corner free
    readonly property bool besideCornerClose: frame !== null && frame.fullScreen === false
                                              && frame.cornerCloseIcon.visible
    readonly property real headerButtonsWidth: {
        var title = coveredHeader ? namedChild(coveredHeader, "headerTitleText") : null
        return title ? Math.max(0, coveredHeader.width - (title.x + title.width)) : 0
    }
    readonly property real standingTopMargin: coveredHeader ? Math.max(0, (coveredHeader.height - height) / 2) : h / 2
    // at rest the whole plate lies above the window, however many lines it holds
    readonly property real restingTopMargin: -(h + height)

    width: 0.3 * (parent ? parent.width : 0)
    // a text longer than two lines makes the plate taller instead of being cut
    height: Math.max(h, popUpLabel.contentHeight)
    x: besideCornerClose ? h / 5 : (parent ? parent.width : 0) - width - headerButtonsWidth - h / 2
    anchors.top: parent ? parent.top : undefined
    anchors.topMargin: restingTopMargin
    z: 1
    color: "black"
    radius: 0.05 * width
    border.width: 1
    border.color: "white"
    opacity: coveredFrame ? 1 : 0.7
    smooth: true
    antialiasing: true

    function namedChild(item, name) {
        for (var i = 0; i < item.children.length; ++i)
            if (item.children[i].objectName === name)
                return item.children[i]
        return null
    }

    // The frame on top of the window: the current settings page or the last
    // page or overlay created on the window; none over the home screen.
    function topFrame() {
        var kids = parent ? parent.children : []
        for (var i = kids.length - 1; i >= 0; --i) {
            var item = kids[i]
            if (item === toast || !item.visible || item.z > toast.z)
                continue
            if (item.objectName === "settingsStack")
                item = item.currentItem
            if (item && (typeof item.destroyBasicDialog === "function" || typeof item.hideThisDialog === "function")
                    && item.closing !== true)
                return item
        }
        return null
    }

    onPopUp: function(popUpText) {
        popUpLabel.text = popUpText
        coveredFrame = topFrame()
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

    // The screens it spoke over have gone (another device's are shown): a notice
    // about the device shown so far leaves at once instead of standing over them.
    function withdraw() {
        // (a slide-in stopped starts the stand: stopped first, the stand after it)
        if (popUpAnimationOnShow.running)
            popUpAnimationOnShow.stop()
        popUpDelay.stop()
        if (anchors.topMargin !== restingTopMargin && !popUpAnimationOnHide.running)
            popUpAnimationOnHide.start()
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

    // the text wraps: the program's notices take at most two lines
    Text {
        id: popUpLabel
        objectName: "popUpLabel"
        textFormat: Text.PlainText
        anchors.left: iconWrapper.right
        anchors.verticalCenter: parent.verticalCenter
        width: toast.width - iconWrapper.width - iconWrapper.anchors.leftMargin
        color: "white"
        font.pixelSize: Math.max(1, Math.floor(toast.h / 2.5))
        font.family: cFontLoaderMediumItalic.name
        font.capitalization: Font.AllUppercase
        // two lines of the display font's natural spacing would stand out of the plate
        lineHeight: 0.85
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
        to: toast.standingTopMargin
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
        to: toast.restingTopMargin
        duration: 800
        easing.type: Easing.InElastic
    }

    Connections {
        target: veskoKernel
        function onPopUpSignal(popUpText) { toast.popUp(popUpText) }
    }
}
