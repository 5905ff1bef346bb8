import QtQuick
import QtTest
import QtQuick.Controls
import VESKO 1.0
import VeskoTest 1.0
import "Notices.js" as Notices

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
        // the racer is on the dash's network: linked, with the settings in step
        verify(LinkTest.start(["--mode", "dash", "--block", LinkTest.writeBlock(LinkTest.kernelBlock(kernel, false))]))
        tryCompare(kernel, "veskoStatus", VeskoEnums.VeskoOnline, 10000)
        tryVerify(function() { return !window.isBusyOnScreen }, 8000)
        mouseClick(findChild(window.contentItem, "mainMenu").settingsButton)
        tryVerify(function() { stack = findChild(window.contentItem, "settingsStack"); return stack !== null })
        tryCompare(stack, "busy", false)
    }
    function cleanupTestCase() {
        if (window)
            window.destroy()
        LinkTest.stop()
    }

    function bytes(text) {
        var b = new Uint8Array(text.length)
        for (var i = 0; i < text.length; ++i)
            b[i] = text.charCodeAt(i)
        return b.buffer
    }
    function openPage() {
        Notices.closeAll(tc, window)
        if (page)
            stack.pop(StackView.Immediate)
        page = stack.push(stack.pages.wifiDialog)
        tryCompare(stack, "busy", false)
        return page
    }
    function notices() { return Notices.texts(window) }
    // the forms posted to the device (the update server's pings reach the same server)
    function posts() {
        return LinkTest.httpRequests().filter(function(r) { return r.indexOf("POST /timeout.htm ") === 0 })
    }
    function post(status, expectNotice) {
        var postsBefore = posts().length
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
        var sent = posts()
        compare(sent.length, postsBefore + 1)
        sent = sent[sent.length - 1]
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
        var before = posts().length
        pass.text = "1234567"
        mouseClick(findChild(page, "saveButton"))
        tryVerify(function() { return notices().indexOf("Пароль должен быть 8-10 знаков\nПароль не должен содержать пробелы") >= 0 })
        Notices.closeAll(tc, window)
        ssid.text = "   "
        pass.text = "12345678"
        mouseClick(findChild(page, "saveButton"))
        tryVerify(function() { return notices().indexOf("Имя точки доступа должно быть от 1 до 14 знаков") >= 0 })
        wait(200)
        compare(posts().length, before)
        verify(findChild(page, "saveButton").enabled)
    }
}
