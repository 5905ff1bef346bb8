import QtQuick

// Stands in for the position source of the speed calibration overlay.
Item {
    property var methods: 0x000000ff
    property bool errorPresent: false
    signal speedReported(real metresPerSecond)
}
