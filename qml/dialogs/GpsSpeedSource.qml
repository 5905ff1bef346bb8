import QtQuick
import QtPositioning
import VESKO 1.0

// The computer's or phone's satellite positioning as the speed calibration
// overlay reads it: which methods the platform offers, whether it reports an
// error, and the ground speed of each position update (m/s, NaN while the
// platform has none). Kept in its own file and loaded on demand, so that the
// overlay works without the positioning module, in its reference mode.
Item {
    id: gps

    readonly property int methods: src.supportedPositioningMethods
    readonly property bool errorPresent: src.sourceError !== PositionSource.NoError

    signal speedReported(real metresPerSecond)

    PositionSource {
        id: src
        updateInterval: 100
        active: true
        preferredPositioningMethods: PositionSource.SatellitePositioningMethods

        onSupportedPositioningMethodsChanged: console.debug(AppLog.ui, "positioning methods " + supportedPositioningMethods)
        onSourceErrorChanged: console.debug(AppLog.ui, "positioning error " + sourceError)
        onPositionChanged: gps.speedReported(position.speedValid ? position.speed : NaN)
    }

    Component.onCompleted: console.debug(AppLog.ui, "positioning methods " + src.supportedPositioningMethods)
}
