import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import "../utils/ShellRules.js" as Rules

// The bar at the top right of the menu that chooses whose interface shows:
// the dash or the PDM. It hides above the window unless it is always on
// display; a tab hanging from it pulls it down and pushes it up. It also
// follows the kind of device that answers on the link.
Item {
    id: selector
    objectName: "deviceSelector"

    property bool isActive: false
    property bool isAlwaysOnDisplay: false
    signal deviceSelectorChanged()

    readonly property real s: AppStyle.pixelScale
    property alias combo: deviceCombo
    property alias hideTimer: deviceSelectorHideTimer

    onIsActiveChanged: deviceSelectorChanged()

    x: mainMenuLeft.x + mainMenuLeft.width
    width: vesko.width - mainMenuLeft.width - mainMenuLeft.x
    height: 50
    y: (isAlwaysOnDisplay || isActive) ? 0 : -backdrop.height
    Behavior on y { NumberAnimation { duration: 1000; easing.type: Easing.OutBounce; easing.amplitude: 1.0 } }

    function selectRow(deviceId) {
        var row = 0
        for (var i = 0; i < deviceList.count; ++i) {
            if (deviceList.get(i).deviceId === deviceId) {
                row = i
                break
            }
        }
        deviceCombo.enabled = false
        deviceCombo.currentIndex = row
        deviceCombo.enabled = true
    }

    function switchTo(deviceId) {
        changeCurrentDeviceInterface(deviceId)
    }

    function connectToDevice() {
        var device = Rules.selectorDevice(veskoKernel.deviceId)
        if (device === AppSettings.lastDeviceIdSelected)
            return
        isActive = true
        selectRow(device)
        switchTo(device)
        deviceSelectorHideTimer.restart()
    }

    ListModel {
        id: deviceList
        ListElement { text: "Vesko"; deviceId: 0 }
        ListElement { text: "OSTREL"; deviceId: 4 }
    }

    Timer {
        id: deviceSelectorHideTimer
        interval: 1200
        repeat: false
        onTriggered: selector.isActive = false
    }

    Rectangle {
        id: backdrop
        anchors.horizontalCenter: parent.horizontalCenter
        width: selector.width + 2.5
        height: deviceCombo.height + 2 * deviceCombo.topMargin + 1
        y: -1
        color: "#222222"
        border.width: 0
    }

    BasicLabel {
        id: caption
        objectName: "deviceCaption"
        width: deviceCombo.width
        height: deviceCombo.height
        y: height / 3
        anchors.right: deviceCombo.left
        anchors.rightMargin: height / 2
        horizontalAlignment: Text.AlignLeft
        color: "white"
        text: "Устройство:"
    }

    MyComboBox {
        id: deviceCombo
        objectName: "deviceCombo"
        readonly property real topMargin: height / 3
        width: 160 * selector.s
        height: 55 * selector.s
        y: topMargin
        anchors.horizontalCenter: parent.horizontalCenter
        model: deviceList
        onCurrentIndexChanged: {
            if (!enabled || currentIndex < 0)
                return
            selector.switchTo(deviceList.get(currentIndex).deviceId)
            selector.isActive = false
            // a notice about the device shown so far does not stand over the next one's screens
            if (popUpMessage)
                popUpMessage.withdraw()
        }
        Component.onCompleted: selector.selectRow(AppSettings.lastDeviceIdSelected)
    }

    Image {
        id: tab
        objectName: "dropPullIcon"
        source: "qrc:/VESKO/images/icons/dropPullIcon.svg"
        sourceSize.height: Math.max(1, Math.floor(35 * selector.s))
        anchors.horizontalCenter: parent.horizontalCenter
        y: deviceCombo.y + deviceCombo.height + deviceCombo.topMargin - 2.5 * selector.s
        visible: opacity > 0
        opacity: selector.isAlwaysOnDisplay ? 0 : 1
        Behavior on opacity { NumberAnimation { duration: 2000 } }

        Image {
            objectName: "arrow"
            anchors.centerIn: parent
            source: "qrc:/VESKO/images/icons/arrow_down.svg"
            sourceSize.height: Math.max(1, Math.floor(10 * selector.s))
            rotation: selector.isActive ? 180 : 0
            Behavior on rotation { NumberAnimation { duration: 500 } }
        }

        MouseArea {
            id: tabArea
            objectName: "tabArea"
            property bool tracing: false
            x: 0
            y: 0
            width: tab.width
            height: 2 * tab.height
            enabled: !selector.isAlwaysOnDisplay
            onPressed: tracing = true
            onReleased: {
                if (tracing) {
                    tracing = false
                    selector.isActive = !selector.isActive
                }
            }
            onPositionChanged: function(mouse) {
                var outside = mouse.x < 0 || mouse.y < 0 || mouse.x > width || mouse.y > height
                if (outside && tracing) {
                    tracing = false
                    selector.isActive = !selector.isActive
                }
            }
        }
    }

    Connections {
        target: veskoKernel
        function onDeviceIdChanged() { selector.connectToDevice() }
    }

    Component.onCompleted: {
        if (AppSettings.deviceSelectorStartupShowCount < 50) {
            isActive = true
            AppSettings.deviceSelectorStartupShowCount = AppSettings.deviceSelectorStartupShowCount + 1
            deviceSelectorHideTimer.start()
        }
    }
}
