import QtQuick
import VeskoTest 1.0

// Watches the window's toast through a journey: while it stands, the controls
// of what it stands over that lie under its plate are noted (a racer could not
// press them while it shows). A page or overlay that opens or grows under it
// may lie under it until the toast places itself again (four times a second):
// only a control covered for longer than that counts.
Item {
    id: watch

    property var window: null
    readonly property var toast: window ? findToast(window.contentItem) : null
    // how many times it stood, the frames it stood over, and what it covered ("<text>: <control>")
    property int stands: 0
    property var framesSeen: []
    property var covered: []
    property var since: ({})

    function findToast(item) {
        for (var i = 0; i < item.children.length; ++i)
            if (item.children[i].objectName === "popUpMessage")
                return item.children[i]
        return null
    }

    // what lies under the plate now, in the frame on top of the window (or on the home screen)
    function look() {
        var frame = toast.topFrame()
        var name = frame ? frame.objectName : "home"
        if (framesSeen.indexOf(name) < 0)
            framesSeen = framesSeen.concat([name])
        var under = LayoutCheck.controlsUnder(frame ? frame : window.contentItem, toast)
        var now = Date.now()
        var still = {}
        for (var i = 0; i < under.length; ++i) {
            var line = toast.text + ": " + under[i]
            still[line] = since[line] !== undefined ? since[line] : now
            if (now - still[line] > 600 && covered.indexOf(line) < 0)
                covered = covered.concat([line])
        }
        since = still
    }

    Connections {
        target: watch.toast ? watch.toast.delayTimer : null
        function onRunningChanged() {
            if (watch.toast.delayTimer.running)
                watch.stands += 1
        }
    }
    // while it stands (while it slides, its bounce may pass over a control for a moment)
    Timer {
        interval: 100
        repeat: true
        running: watch.toast !== null && watch.toast.delayTimer.running
        onTriggered: {
            if (!watch.toast.showAnimation.running && !watch.toast.hideAnimation.running)
                watch.look()
        }
    }
}
