import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0
import NetHelpers 1.0
import "../utils/SettingsRules.js" as Rules

// Settings page "Здесь можно изменить настройки Wifi": the network name and the
// password of the device's access point, read from the device's web page and
// sent back to it as a form. The page stays locked until a read succeeds and
// again after every answer to a change.
BasicDialog {
    id: page
    objectName: "Wifi"

    property int parentDevice: VeskoEnums.Device_Vesko7
    property bool posting: false
    readonly property bool isPdm: parentDevice === VeskoEnums.Device_Ostrel
    readonly property string storedSsid: isPdm ? veskoKernel.pdmSsidWifi : veskoKernel.ssidWifi
    readonly property string storedPass: isPdm ? veskoKernel.pdmPassWifi : veskoKernel.passWifi
    // what the device expects with every new configuration
    readonly property string newConfigMarker: "0x01"

    fullScreen: true
    headerIcon: "qrc:/VESKO/images/icons/settings/wifi_white.svg"

    function setEditable(on) {
        ssidField.enabled = on
        passField.enabled = on
        saveButton.enabled = on
    }

    function updateAll() {
        webPage.fetch("getData.htm")
    }

    function statusChanged() {
        setEditable(false)
        if (veskoKernel.veskoStatus !== VeskoEnums.VeskoOffline)
            updateAll()
    }

    function readDone(body) {
        var pair = Rules.parseWifiReply(body)
        if (!pair)
            return
        ssidField.text = pair.ssid
        passField.text = pair.pass
        if (!posting)
            setEditable(true)
        veskoKernel.saveNewWifiData(pair.ssid, pair.pass, parentDevice)
    }

    function save() {
        if (posting)
            return
        ssidField.text = ssidField.text.trim()
        var ssid = ssidField.text
        var pass = passField.text
        var error = Rules.wifiCredentialError(ssid, pass)
        if (error !== "") {
            createOverlay(infoDialogUrl, { infoMessageText: error, busyTimeout: 1500 })
            return
        }
        posting = true
        setEditable(false)
        var reply = rawHttp.postToDevice("/timeout.htm",
                                         { wifi_ap_psw: pass, wifi_ap_ssid: ssid, wifi_newcfg: newConfigMarker }, 6000)
        reply.finished.connect(function(status, body) { page.postDone(status, body, ssid, pass, reply.errorText) })
    }

    // The pair stored is the one the device took, not what the fields hold now.
    function postDone(status, body, ssid, pass, errorText) {
        posting = false
        if (status === 200) {
            veskoKernel.saveNewWifiData(ssid, pass, parentDevice)
            createOverlay(infoDialogUrl, {
                infoMessageText: "Новые параметры сохранены\nТеперь вы можете подключиться\n используя новое имя и пароль",
                busyTimeout: 0
            })
        } else {
            createOverlay(infoDialogUrl, { infoMessageText: "Ошибка (" + status + ")" + (errorText ? "\n" + errorText : ""),
                                           busyTimeout: 0 })
        }
        setEditable(false)
    }

    HttpRawPost { id: rawHttp }

    DeviceWebPage {
        id: webPage
        onFinished: function(body) { page.readDone(body) }
        onFailed: function(message) { createOverlay(infoDialogUrl, { infoMessageText: message, busyTimeout: 0 }) }
    }

    Connections {
        target: veskoKernel
        function onVeskoStatusChangedSignal() { page.statusChanged() }
    }

    Rectangle {
        parent: page.backgroundItem
        anchors.fill: parent
        color: "#F4F5F7"

        Text {
            id: ssidTitle
            anchors.top: parent.top
            anchors.topMargin: height
            width: parent.width
            height: ssidField.height
            text: "Имя точки доступа"
            color: "gray"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
            clip: true
            font.family: cFontLoaderMediumItalic.name
            font.capitalization: Font.AllUppercase
            font.pixelSize: Math.floor(height / 2)
        }

        MyTextField {
            id: ssidField
            objectName: "ssidField"
            anchors.top: ssidTitle.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            height: AppStyle.textInputHeight
            width: 10 * height
            maximumLength: 14
            placeholderText: page.storedSsid !== "" ? page.storedSsid : "default"
            enabled: false
        }

        Text {
            id: passTitle
            anchors.top: ssidField.bottom
            width: parent.width
            height: ssidField.height
            text: "Пароль"
            color: "gray"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
            clip: true
            font.family: cFontLoaderMediumItalic.name
            font.capitalization: Font.AllUppercase
            font.pixelSize: Math.floor(height / 2)
        }

        MyTextField {
            id: passField
            objectName: "passField"
            anchors.top: passTitle.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            height: AppStyle.textInputHeight
            width: 10 * height
            placeholderText: page.storedPass !== "" ? page.storedPass : "4702815369"
            enabled: false
        }

        BasicButton {
            id: saveButton
            objectName: "saveButton"
            anchors.top: passField.bottom
            anchors.topMargin: height
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Сохранить"
            color: "#2385b2"
            enabled: false
            onClicked: page.save()
        }
    }

    Component.onCompleted: {
        dialogTitle.text = "Здесь можно изменить настройки Wifi"
        updateAll()
    }
}
