import QtQuick
import VESKO 1.0

// The tile with the number of the ECU's map (the preview shows map 1). Its sizes
// are canvas units; the pages scale the whole tile.
Item {
    id: ecuMap
    width: 77
    height: 77

    Rectangle {
        x: (77 - 55) / 2
        y: 0
        width: 55
        height: 45
        radius: 8
        color: "#27282d"
        SkinLabel {
            x: 0
            y: 5
            width: parent.width
            height: parent.height - 5
            horizontalAlignment: Text.AlignHCenter
            color: "white"
            font.pixelSize: 32
            text: "1"
        }
    }
    SkinLabel {
        x: 0
        y: 55
        width: 77
        height: 77 - 55
        horizontalAlignment: Text.AlignHCenter
        color: "#848b93"
        font.pixelSize: 24
        text: DevSettings.dash.commonSettings.isRu ? "Карта" : "Map"
    }
}
