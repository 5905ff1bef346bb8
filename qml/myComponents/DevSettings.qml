pragma Singleton
import QtQuick

QtObject {
    property var dash: null
    property var pdm: null
}
