import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0

// The menu column at the window's left edge: four rows of square buttons.
// The first three rows hold a pair each (dash / PDM); the window binds which
// member of a pair shows. The fourth opens the settings of the device.
Rectangle {
    id: menu
    objectName: "mainMenu"
    color: "#222222"

    readonly property real s: scaleX
    readonly property real layoutHeight: isMobile ? height : vesko.minimumHeight

    property MainMenuButton listButton: MainMenuButton {
        objectName: "listButton"
        parent: row1
        title: "Режим "
        iconPath: "qrc:/VESKO/images/icons/list_right.svg"
        onClicked: veskoKernel.changeSkinMode()
    }
    property MainMenuButton currentState: MainMenuButton {
        objectName: "currentState"
        parent: row1
        title: "Текущее\nсостояние "
        iconPath: "qrc:/VESKO/images/icons/settings/speed_white.svg"
        iconScale: 0.8
        onClicked: {
            if (veskoKernel.veskoStatus === VeskoEnums.VeskoOnline)
                veskoKernel.sendToVeskoQueue(VeskoEnums.CommandMessage, VeskoEnums.PdmStartRealTimeDataLoop, 1)
            createOverlay("qrc:/VESKO/qml/pdmDialogs/PdmRealtimeDataDialog.qml")
        }
    }
    property MainMenuButton logsButton: MainMenuButton {
        objectName: "logsButton"
        parent: row2
        title: "Логи"
        iconPath: "qrc:/VESKO/images/icons/settings/graph_white.svg"
        iconScale: 0.85
        onClicked: showLogsDialog()
    }
    property MainMenuButton importButton: MainMenuButton {
        objectName: "importButton"
        parent: row2
        title: "Загрузить\nнастройки"
        iconPath: "qrc:/VESKO/images/icons/import_white.svg"
        iconScale: 0.85
        onClicked: showFileDialog(VeskoEnums.Device_Ostrel, VeskoEnums.Settings_FileType, true, "")
    }
    property MainMenuButton brightnessButton: MainMenuButton {
        objectName: "brightButton"
        parent: row3
        title: "Яркость"
        iconPath: "qrc:/VESKO/images/icons/brightness_white.svg"
        onClicked: createOverlay("qrc:/VESKO/qml/dialogs/lightPwmDialog.qml")
    }
    property MainMenuButton exportButton: MainMenuButton {
        objectName: "exportButton"
        parent: row3
        title: "Сохранить\nнастройки"
        iconPath: "qrc:/VESKO/images/icons/export_white.svg"
        iconScale: 0.85
        onClicked: showFileDialog(VeskoEnums.Device_Ostrel, VeskoEnums.Settings_FileType, false, "")
    }
    property MainMenuButton settingsButton: MainMenuButton {
        objectName: "settingsButton"
        parent: row4
        title: "Настройки\n" + (AppSettings.lastDeviceIdSelected === VeskoEnums.Device_Vesko7 ? "Vesko" : "PDM")
        iconPath: "qrc:/VESKO/images/icons/settings/settings_white.svg"
        iconScale: 0.9
        onClicked: createOverlay("qrc:/VESKO/qml/Settings.qml")
    }

    Column {
        id: column
        width: menu.width
        anchors.verticalCenter: parent.verticalCenter
        clip: true
        topPadding: 20 * menu.s
        bottomPadding: topPadding
        spacing: (menu.layoutHeight - 4 * menu.width - menu.width / 4 - 2 * 20 * menu.s) / 3

        Row { id: row1; width: menu.width; height: menu.width }
        Row { id: row2; width: menu.width; height: menu.width }
        Row { id: row3; width: menu.width; height: menu.width }
        Row { id: row4; width: menu.width; height: menu.width }
    }

    Item {
        id: privacyItem
        width: menu.width
        height: 25 * menu.s
        y: menu.height - height
        visible: Qt.platform.os === "android" && AppSettings.android_privacy_cnt < 100
        Button {
            anchors.fill: parent
            text: "Privacy"
            onClicked: Qt.openUrlExternally("https://vesko.invalid/privacy")
        }
    }

    Component.onCompleted: {
        if (Qt.platform.os === "android")
            AppSettings.android_privacy_cnt = AppSettings.android_privacy_cnt + 1
    }
}
