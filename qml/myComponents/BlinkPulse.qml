import QtQuick

// The red pulse of a tapped cell: while `blink` is true the target's opacity
// rises to `peak` and falls to 0, again and again; both halves always run to
// their end, so the target comes to rest at opacity 0.
QtObject {
    id: pulse

    property Item target: null
    property bool blink: false
    property real peak: 0.7
    property int riseDuration: 500
    property int fallDuration: 300

    onBlinkChanged: if (blink) rise.start()

    readonly property PropertyAnimation rise: PropertyAnimation {
        target: pulse.target
        property: "opacity"
        to: pulse.peak
        duration: pulse.riseDuration
        alwaysRunToEnd: true
        onStopped: pulse.fall.start()
    }
    readonly property PropertyAnimation fall: PropertyAnimation {
        target: pulse.target
        property: "opacity"
        to: 0
        duration: pulse.fallDuration
        alwaysRunToEnd: true
        onStopped: if (pulse.blink) pulse.rise.start()
    }
}
