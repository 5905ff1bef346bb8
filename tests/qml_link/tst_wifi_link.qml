import QtQuick
import QtTest
import VESKO 1.0
import VeskoTest 1.0

// The Wi-Fi page against the loopback web page of the device: the pair read,
// the form posted and what is stored for each answer.
TestCase {
    id: tc
    name: "WifiLink"
    when: windowShown

    property var window: null
    property var stack: null
    property var page: null
    readonly property var kernel: window ? window.kernel : null

    function initTestCase() {
        verify(LinkTest.startHttp() > 0)
        verify(LinkTest.httpControl("/__raw/getData.htm", bytes("HTTP/1.0 200 OK\r\n\r\nDash7:12345678\r\n")))
        AppSettings.lastDeviceIdSelected = VeskoEnums.Device_Vesko7
        AppSettings.deviceSelectorStartupShowCount = 50
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        mouseClick(findChild(window.contentItem, "mainMenu").settingsButton)
        tryVerify(function() { stack = findChild(window.contentItem, "settingsStack"); return stack !== null })
        tryCompare(stack, "busy", false)
    }
    function cleanupTestCase() {
        if (window)
            window.destroy()
    }

    function bytes(text) {
        var b = new Uint8Array(text.length)
        for (var i = 0; i < text.length; ++i)
            b[i] = text.charCodeAt(i)
        return b.buffer
    }
    function openPage() {
        if (page)
            stack.pop(StackView.Immediate)
        page = stack.push(stack.pages.wifiDialog)
        tryCompare(stack, "busy", false)
        return page
    }
    function notices() {
        var texts = []
        var items = window.contentItem.children
        for (var i = 0; i < items.length; ++i)
            if (items[i].objectName === "infoDialog")
                texts.push(items[i].infoMessageText)
        return texts
    }
    function post(status, expectNotice) {
        var before = LinkTest.httpRequests().length
        verify(LinkTest.httpControl("/__raw/timeout.htm", bytes(status)))
        openPage()
        var ssid = findChild(page, "ssidField"), pass = findChild(page, "passField")
        tryVerify(function() { return ssid.enabled && ssid.text === "Dash7" }, 5000, "the pair is read")
        ssid.text = "  Track day "
        pass.text = "abcd+&=9"
        mouseClick(findChild(page, "saveButton"))
        compare(ssid.text, "Track day")
        verify(!findChild(page, "saveButton").enabled, "locked while the post is pending")
        // the fields change before the answer: the posted pair is what counts
        pass.text = "zzzzzzzz"
        tryVerify(function() { return notices().indexOf(expectNotice) >= 0 }, 8000, notices().join("|"))
        verify(!ssid.enabled && !findChild(page, "saveButton").enabled)
        var requests = LinkTest.httpRequests()
        var sent = requests[requests.length - 1]
        verify(requests.length > before)
        verify(sent.indexOf("POST /timeout.htm HTTP/1.0\r\n") === 0, sent)
        verify(sent.indexOf("Content-Type: application/x-www-form-urlencoded;charset=UTF-8\r\n") > 0)
        compare(sent.substring(sent.indexOf("\r\n\r\n") + 4),
                "wifi_ap_psw=abcd%2B%26%3D9&wifi_ap_ssid=Track%20day&wifi_newcfg=0x01")
    }

    function test_1_readFillsAndStores() {
        openPage()
        var ssid = findChild(page, "ssidField")
        tryVerify(function() { return ssid.enabled }, 5000)
        compare(ssid.text, "Dash7")
        compare(findChild(page, "passField").text, "12345678")
        compare(kernel.ssidWifi, "Dash7")
        compare(kernel.passWifi, "12345678")
    }

    function test_2_acceptedChangeStoresThePostedPair() {
        post("HTTP/1.0 200 OK\r\n\r\nok",
             "Новые параметры сохранены\nТеперь вы можете подключиться\n используя новое имя и пароль")
        compare(kernel.ssidWifi, "Track day")
        compare(kernel.passWifi, "abcd+&=9")
    }

    function test_3_refusedChangeStoresNothing_data() {
        return [{ tag: "500", answer: "HTTP/1.0 500 Internal Server Error\r\n\r\n", notice: "Ошибка (500)" },
                { tag: "silence", answer: "", notice: "Ошибка (-1)" }]
    }
    function test_3_refusedChangeStoresNothing(data) {
        post(data.answer, data.notice)
        compare(kernel.ssidWifi, "Dash7", "the read stored the device's pair; the refused one is not stored")
        compare(kernel.passWifi, "12345678")
    }

    function test_4_badInputIsNotSent() {
        openPage()
        var ssid = findChild(page, "ssidField"), pass = findChild(page, "passField")
        tryVerify(function() { return ssid.enabled }, 5000)
        var before = LinkTest.httpRequests().length
        pass.text = "1234567"
        mouseClick(findChild(page, "saveButton"))
        tryVerify(function() { return notices().indexOf("Пароль должен быть 8-10 знаков\nПароль не должен содержать пробелы") >= 0 })
        ssid.text = "   "
        pass.text = "12345678"
        mouseClick(findChild(page, "saveButton"))
        tryVerify(function() { return notices().indexOf("Имя точки доступа должно быть от 1 до 14 знаков") >= 0 })
        wait(200)
        compare(LinkTest.httpRequests().length, before)
        verify(findChild(page, "saveButton").enabled)
    }
}
