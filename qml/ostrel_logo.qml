import QtQuick
import VESKO 1.0

// The PDM's home screen: the logo, the link state above it and a footer with
// the network name, the serial number and the client version.
Rectangle {
    id: screen
    anchors.fill: parent
    color: "black"

    readonly property real s: scaleX
    readonly property string networkName: wifi_device_name
    readonly property int footerSize: Math.max(1, Math.floor(17 * s))
    readonly property real gap: 17 * s

    Image {
        id: logoImg
        objectName: "logoImg"
        anchors.centerIn: parent
        source: "qrc:/VESKO/images/OSTREL_LOGO.svg"
        sourceSize.width: Math.max(1, Math.floor(parent.width * 0.8))
        opacity: 0.95
        smooth: true
        antialiasing: true
    }

    BasicLabel {
        id: linkStateLbl
        objectName: "linkStateLbl"
        readonly property bool online: veskoKernel.veskoStatus === VeskoEnums.VeskoOnline
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: logoImg.top
        anchors.bottomMargin: 2 * contentHeight
        font.pixelSize: Math.max(1, Math.floor(30 * screen.s))
        text: online ? "Подключен" : "Нет связи"
        color: online ? "#b8a870" : "#ff8c90"
        visible: veskoKernel.deviceId === VeskoEnums.Device_Ostrel
    }

    BasicLabel {
        id: clientVerLabel
        objectName: "clientVerLabel"
        anchors.right: parent.right
        anchors.rightMargin: screen.gap / 2   // the italic face leans past its box
        anchors.bottom: parent.bottom
        width: contentWidth
        z: 999
        color: "white"
        font.pixelSize: screen.footerSize
        text: "версия клиента: v" + veskoKernel.veskoClientVersion
    }

    BasicLabel {
        id: serialNumLbl
        objectName: "serialNumLbl"
        anchors.right: clientVerLabel.left
        anchors.rightMargin: screen.gap
        anchors.bottom: parent.bottom
        z: 999
        color: "white"
        font.pixelSize: screen.footerSize
        text: "серийный номер PDM: "
              + (veskoKernel.pdmSerialNum > 0 ? veskoKernel.pdmSerialNum : "----")
    }

    BasicLabel {
        id: networkNameLbl
        objectName: "networkNameLbl"
        anchors.right: serialNumLbl.left
        anchors.rightMargin: screen.gap
        anchors.bottom: parent.bottom
        z: 999
        color: "white"
        font.pixelSize: screen.footerSize
        visible: screen.networkName !== ""
        // the caption in capitals, the network name as it is written
        font.capitalization: Font.MixedCase
        text: "WIFI SSID: " + screen.networkName
    }
}
