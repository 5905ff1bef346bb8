import QtQuick
import VESKO 1.0
import "../utils/ShellRules.js" as Rules
import "../utils/Capitals.js" as Capitals

// The toast: a dark plate with a Wi-Fi icon that slides into the top right
// corner, stands two seconds and slides back up. The kernel's popUpSignal
// and any page emitting popUp(text) show a text on it. It never covers a
// control of what it comes over: when a text arrives it looks at the buttons,
// fields and close corners under its band (over a settings page, the page's
// header band) and stands at the place nearest the top right corner that
// leaves them all free; over a frame the plate is opaque, so that no text
// shows through its own.
Rectangle {
    id: toast
    objectName: "popUpMessage"

    signal popUp(string popUpText)

    // the size unit: the plate's height while its text takes one or two lines
    readonly property real h: width / 6
    // the text as given; shown in capitals but for the names marked in it
    property string text: "нет связи c\nустройством"
    property alias showAnimation: popUpAnimationOnShow
    property alias hideAnimation: popUpAnimationOnHide
    property alias delayTimer: popUpDelay
    // the frame on top of the window when the toast was last shown, while it lives
    property Item coveredFrame: null
    readonly property var frame: coveredFrame // a page or overlay frame: looked up by name
    readonly property Item coveredHeader: frame && frame.fullScreen === true && frame.header.visible
                                          ? frame.header : null
    readonly property real standingTopMargin: coveredHeader ? Math.max(0, (coveredHeader.height - height) / 2) : h / 2
    // at rest the whole plate lies above the window, however many lines it holds
    readonly property real restingTopMargin: -(h + height)
    // where it stands across the window, chosen when a text arrives
    property real placeX: 0

    width: 0.3 * (parent ? parent.width : 0)
    // a text longer than two lines makes the plate taller instead of being cut
    height: Math.max(h, popUpLabel.contentHeight)
    x: placeX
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

    // The controls a user could press under root, as rectangles in the
    // toast's parent: visible, enabled buttons, fields, boxes and tap areas,
    // less what a clipping item hides; bars and backdrops that take every
    // click over a wide area are no controls.
    function controlsUnder(root) {
        var found = []
        var area = parent
        var wide = 0.5 * area.width
        var walk = function(item, clipRect) {
            var kids = item.children
            for (var i = 0; i < kids.length; ++i) {
                var c = kids[i]
                if (c === toast || !c.visible || !c.enabled || c.opacity <= 0.01)
                    continue
                var p = c.mapToItem(area, 0, 0)
                var r = { x: p.x, y: p.y, width: c.width, height: c.height }
                var shown = clipRect
                if (c.clip) {
                    var left = Math.max(shown.x, r.x), top = Math.max(shown.y, r.y)
                    shown = { x: left, y: top,
                              width: Math.min(shown.x + shown.width, r.x + r.width) - left,
                              height: Math.min(shown.y + shown.height, r.y + r.height) - top }
                    if (shown.width <= 0 || shown.height <= 0)
                        continue
                }
                var pressable = c.pressed !== undefined || c.activeFocusOnTab === true
                if (pressable && c.width < wide) {
                    var x0 = Math.max(shown.x, r.x), y0 = Math.max(shown.y, r.y)
                    var x1 = Math.min(shown.x + shown.width, r.x + r.width)
                    var y1 = Math.min(shown.y + shown.height, r.y + r.height)
                    if (x1 > x0 && y1 > y0)
                        found.push({ x: x0, y: y0, width: x1 - x0, height: y1 - y0 })
                    continue
                }
                walk(c, shown)
            }
        }
        walk(root, { x: 0, y: 0, width: area.width, height: area.height })
        return found
    }

    // Chooses the frame the toast comes over and its place clear of the
    // frame's controls (over the home screen, of the window's own).
    function place() {
        if (!parent)
            return
        coveredFrame = topFrame()
        var preferred = parent.width - width - h / 2
        var controls = controlsUnder(coveredFrame ? coveredFrame : parent)
        placeX = Rules.toastX(preferred, width, standingTopMargin, height, h / 5,
                              parent.width - width - h / 5, controls, h / 5)
        // standing still: into the band of what it now stands over
        if (popUpDelay.running && !popUpAnimationOnShow.running && !popUpAnimationOnHide.running)
            anchors.topMargin = standingTopMargin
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

    // a window made wider or narrower: the plate follows it, clear of the controls
    onWidthChanged: place()
    // While it shows, pages and overlays open, close and grow under it: it is
    // placed again over what is there now, four times a second.
    readonly property bool shown: popUpAnimationOnShow.running || popUpDelay.running
    Timer {
        interval: 250
        repeat: true
        running: toast.shown
        onTriggered: toast.place()
    }
    Connections {
        target: toast.parent
        function onChildrenChanged() {
            if (toast.shown)
                Qt.callLater(toast.place)
        }
    }

    onPopUp: function(popUpText) {
        toast.text = popUpText
        place()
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
        font.capitalization: Font.MixedCase
        // two lines of the display font's natural spacing would stand out of the plate
        lineHeight: 0.85
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        smooth: true
        text: Capitals.shown(toast.text)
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
