import QtQuick
import VESKO 1.0

// The trip meter row: caption, trip A and trip B, packed against the right edge;
// a tap opens the trip settings.
Item {
    id: trips
    objectName: "tripsItem"

    property int fontSize: 30 * scaleX
    property bool showBoth: false

    Row {
        anchors.fill: parent
        spacing: 7 * scaleX
        layoutDirection: Qt.RightToLeft

        SkinLabel {
            objectName: "bTrip"
            anchors.verticalCenter: parent.verticalCenter
            visible: trips.showBoth
            color: "#ffffff"
            font.pixelSize: Math.max(1, trips.fontSize)
            text: "000000"
        }
        SkinLabel {
            anchors.verticalCenter: parent.verticalCenter
            visible: trips.showBoth
            color: "#0D69FF"
            font.pixelSize: Math.max(1, trips.fontSize)
            text: "B "
        }
        SkinLabel {
            anchors.verticalCenter: parent.verticalCenter
            visible: trips.showBoth
            color: "#616266"
            font.pixelSize: Math.max(1, trips.fontSize)
            text: "| "
        }
        SkinLabel {
            anchors.verticalCenter: parent.verticalCenter
            color: "#ffffff"
            font.pixelSize: Math.max(1, trips.fontSize)
            text: "000000"
        }
        SkinLabel {
            objectName: "aTrip"
            anchors.verticalCenter: parent.verticalCenter
            visible: trips.showBoth
            color: "#0D69FF"
            font.pixelSize: Math.max(1, trips.fontSize)
            text: "A "
        }
        SkinLabel {
            objectName: "tripLabel"
            anchors.verticalCenter: parent.verticalCenter
            color: "#616266"
            font.pixelSize: Math.max(1, Math.trunc(0.8 * trips.fontSize))
            text: DevSettings.dash.commonSettings.isRu ? "одометр " : "trip"
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: showTripConfigDialog()
    }
}
