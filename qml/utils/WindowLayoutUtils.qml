import QtQuick
import "WindowGeometry.js" as Geometry

// Restores, saves and raises the main window. The geometry (x, y and height;
// never the width) lives in the settings store; nothing is restored or saved
// on phones and tablets, before the first restore or while the window is
// hidden.
Item {
    id: utils

    property var win: null
    property var settings: null
    property bool isRestored: false
    readonly property bool isMobile: Qt.platform.os === "android" || Qt.platform.os === "ios"

    property alias _saveTimer: saveTimer

    function clamp(v, lo, hi) { return Geometry.clamp(v, lo, hi) }
    function screenRect(scr) {
        return { x: scr.virtualX, y: scr.virtualY, width: scr.width, height: scr.height }
    }
    function rectIntersectionArea(a, b) { return Geometry.rectIntersectionArea(a, b) }

    function findScreenForWindowRect(winRect, fallback) {
        var screens = Application.screens
        if (!screens || screens.length === 0)
            return fallback
        var rects = []
        for (var i = 0; i < screens.length; ++i)
            rects.push(screenRect(screens[i]))
        var best = Geometry.bestScreenIndex(rects, winRect)
        return best < 0 ? fallback : screens[best]
    }

    function restoreWindow() {
        if (!win || !settings || isMobile)
            return
        isRestored = false
        var x, y, h
        if (Geometry.hasSavedGeometry(settings.app_x, settings.app_y, settings.app_height)) {
            x = settings.app_x
            y = settings.app_y
            h = settings.app_height
        } else {
            x = win.screen.width / 2 - win.width / 2
            y = win.screen.height / 2 - win.height / 2
            h = win.width / 1.6
        }
        var scr = findScreenForWindowRect({ x: x, y: y, width: win.width, height: h }, win.screen)
        var r = scr ? screenRect(scr) : { x: 0, y: 0, width: win.screen.width, height: win.screen.height }
        var place = Geometry.placeOnScreen(r, x, y, h, win.width, win.minimumHeight, win.maximumHeight)
        win.x = place.x
        win.height = place.height
        win.y = place.y
        isRestored = true
    }

    function canSave() {
        return win && settings && !isMobile && isRestored && win.visible
    }

    function saveWindow() {
        saveTimer.stop()
        if (!canSave())
            return
        settings.app_x = win.x
        settings.app_y = win.y
        settings.app_height = win.height
    }

    function saveWindowLater() {
        saveTimer.restart()
    }

    function raiseWindow() {
        if (!win)
            return
        if (win.visibility === Window.Minimized) {
            win.showNormal()
            return
        }
        if (win.active)
            return
        if (Qt.platform.os === "windows") {
            win.visibility = Window.Minimized
            Qt.callLater(function() {
                win.visibility = Window.Windowed
                win.show()
                win.raise()
                win.requestActivate()
            })
        } else {
            win.show()
            win.raise()
            win.requestActivate()
        }
    }

    Timer {
        id: saveTimer
        interval: 500
        repeat: false
        onTriggered: if (utils.canSave()) utils.saveWindow()
    }
}
