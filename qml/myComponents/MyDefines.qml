pragma Singleton
import QtQuick

// Fixed limits of the settings models.
QtObject {
    readonly property int max_PDM_FUNCTIONS_COUNT: 200
    readonly property int max_DASH_FUNCTIONS_COUNT: 60
}
