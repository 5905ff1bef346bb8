import QtQuick
import QtTest
import VESKO 1.0
import "shellprefs.js" as ShellPrefs
import "../../qml/utils/Capitals.js" as Capitals

// The info overlay's faces against every way of closing it.
TestCase {
    id: tc
    name: "ShellInfoOverlay"
    when: windowShown

    property var window: null

    function init() {
        failOnWarning(/./)
        AppSettings.lastDeviceIdSelected = 4
        AppSettings.deviceSelectorStartupShowCount = 50
        window = Qt.createComponent("qrc:/VESKO/qml/main.qml").createObject(null)
        verify(window)
        window.requestActivate()
        tryVerify(function() { return window.active })
        tryVerify(function() { return window.contentItem.width > 0 })
    }
    function cleanup() {
        if (window)
            window.destroy()
        window = null
        wait(0)
    }

    function faceProps(face) {
        switch (face) {
        case "notice": return { infoMessageText: "Файл сохранен успешно" }
        case "kernel notice": return { infoMessageText: "Упс, файл не найден!", busyTimeout: 30000, ignoreHideBusy: true }
        case "busy": return { infoMessageText: "", busyTimeout: 0 }
        case "offer": return { infoMessageText: "Доступна новая версия данного приложения!\nv1.87", busyTimeout: 20000,
                               ignoreHideBusy: true, url: "http://127.0.0.1:9/downloads/macos/Vesko_v1.87.dmg" }
        }
    }

    function test_close_data() {
        var rows = []
        var matrix = {
            //               ok     enter  escape backdrop hideBusy kill  timer
            "notice":        [true, true,  true,  true,    true,    true, true],
            "kernel notice": [true, true,  true,  true,    false,   true, true],
            "busy":          [null, false, false, false,   true,    true, true],
            "offer":         [null, false, true,  true,    false,   true, true]
        }
        var triggers = ["ok", "enter", "escape", "backdrop", "hideBusy", "kill", "timer"]
        for (var face in matrix) {
            for (var t = 0; t < triggers.length; ++t) {
                if (matrix[face][t] === null)
                    continue
                rows.push({ tag: face + " / " + triggers[t], face: face, trigger: triggers[t], closes: matrix[face][t] })
            }
        }
        return rows
    }

    function test_close(d) {
        var props = faceProps(d.face)
        if (d.trigger === "timer")
            props.busyTimeout = 150
        var overlay = window.createOverlay(window.infoDialogUrl, props)
        verify(overlay)
        compare(overlay.z, 999)
        compare(findChild(overlay, "okButton").visible, d.face === "notice" || d.face === "kernel notice")
        compare(findChild(overlay, "downloadButton").visible, d.face === "offer")
        var gone = false
        overlay.Component.destruction.connect(function() { gone = true })
        if (d.trigger !== "timer")
            tryCompare(overlay, "opacity", 1)
        switch (d.trigger) {
        case "ok": mouseClick(findChild(overlay, "okButton")); break
        case "enter": keyClick(Qt.Key_Return); break
        case "escape": keyClick(Qt.Key_Escape); break
        case "backdrop": mouseClick(findChild(overlay, "overlay"), 3, 3); break
        case "hideBusy": window.kernel.hideBusy(); break
        case "kill": window.kernel.killAllInfoMessageDialogs(); break
        case "timer": break
        }
        if (d.closes)
            tryVerify(function() { return gone }, 2000)
        else {
            wait(400)
            verify(!gone, "stays open")
        }
    }

    function test_busyClearsTheFlagWhenDestroyed() {
        window.kernel.showBusyWithTimeout(0)
        verify(window.isBusyOnScreen)
        window.kernel.showBusy()
        window.kernel.killAllInfoMessageDialogs()
        tryCompare(window, "isBusyOnScreen", false, 2000)
    }

    // Here the kernel offers no self-update: the offer goes and a notice says why.
    function test_downloadOnThisPlatform() {
        var overlay = window.createOverlay(window.infoDialogUrl, faceProps("offer"))
        tryCompare(overlay, "opacity", 1)
        var gone = false
        overlay.Component.destruction.connect(function() { gone = true })
        mouseClick(findChild(overlay, "downloadButton"))
        tryVerify(function() { return gone }, 2000)
        var notice = findChild(window.contentItem, "infoDialog")
        verify(notice, "a notice follows")
        verify(notice.infoMessageText.length > 0)
    }

    // While the download runs the user cannot dismiss the offer; a progress
    // above 90 lets hideBusy close it once the loading has ended.
    function test_downloadProgress() {
        var overlay = window.createOverlay(window.infoDialogUrl, faceProps("offer"))
        tryCompare(overlay, "opacity", 1)
        overlay.isLoading = true
        overlay.downloadStarted = true
        window.kernel.progressMoving.connect(overlay.progressMove)
        keyClick(Qt.Key_Escape)
        window.kernel.hideBusy()
        wait(300)
        verify(overlay.visible)
        window.kernel.progressMoving(95)
        compare(overlay.ignoreHideBusy, false)
        compare(overlay.loadingProgressValue, 95)
        window.kernel.hideBusy()
        wait(300)
        verify(overlay.visible, "no close while progress shows")
        window.kernel.progressMoving(0)
        var gone = false
        overlay.Component.destruction.connect(function() { gone = true })
        window.kernel.hideBusy()
        tryVerify(function() { return gone }, 2000)
    }

    // A download that cannot start is answered by a kernel notice at once: the
    // offer does not spin. A notice while the download runs leaves the spinner.
    function test_downloadSpinnerAndNotices() {
        function notices() {
            var n = 0
            for (var i = 0; i < window.contentItem.children.length; ++i)
                n += window.contentItem.children[i].objectName === "infoDialog" ? 1 : 0
            return n
        }
        var overlay = window.createOverlay(window.infoDialogUrl, faceProps("offer"))
        tryCompare(overlay, "opacity", 1)
        var before = notices()
        overlay.url = ""                  // the kernel refuses an empty address
        overlay.startDownload()
        compare(overlay.isLoading, false)
        compare(overlay.downloadStarted, false)
        compare(notices(), before + 1, "the kernel says why")

        overlay.url = "http://127.0.0.1:9/client.exe"
        overlay.isLoading = true          // as a download that runs
        overlay.downloadStarted = true
        window.kernel.showInfoMessage("Подключен и синхронизирован")
        compare(overlay.isLoading, true, "an unrelated notice leaves the spinner")
        verify(overlay.visible)
    }

    // a kernel notice in capitals keeps the path it quotes (marked where the kernel
    // put it in) as written; a notice drawn as written shows no mark
    function test_noticeKeepsAPath_data() {
        return [
            { tag: "in capitals", upper: true, shown: "НЕ УДАЛОСЬ ИМПОРТИРОВАТЬ ФАЙЛ\n/tmp/Мой Лог/Race1.vlog" },
            { tag: "as written", upper: false, shown: "Не удалось импортировать файл\n/tmp/Мой Лог/Race1.vlog" }
        ]
    }
    function test_noticeKeepsAPath(d) {
        var text = "Не удалось импортировать файл\n" + Capitals.asWritten("/tmp/Мой Лог/Race1.vlog")
        var notice = null
        if (d.upper) {
            window.kernel.showInfoMessage(text)
            tryVerify(function() {
                var items = window.contentItem.children
                for (var i = 0; i < items.length; ++i)
                    if (items[i].objectName === "infoDialog" && items[i].infoMessageText.indexOf("Race1") > 0)
                        notice = items[i]
                return notice !== null
            })
        } else {
            notice = window.createOverlay(window.infoDialogUrl, { infoMessageText: text, isAllUppercase: false })
        }
        var label = findChild(notice, "titleText")
        compare(label.text, d.shown)
        compare(label.font.capitalization, Font.MixedCase)
        notice.destroyBasicDialog()
    }

    function test_textSize_data() {
        return [
            { tag: "500 characters", length: 500, divisor: 2.5 },
            { tag: "501 characters", length: 501, divisor: 3.3 }
        ]
    }
    function test_textSize(d) {
        var text = new Array(d.length + 1).join("a")
        var overlay = window.createOverlay(window.infoDialogUrl, { infoMessageText: text, isAllUppercase: false })
        var label = findChild(overlay, "titleText")
        compare(label.font.pixelSize, Math.floor(overlay.backgroundItem.width / 15 / d.divisor))
        compare(label.font.capitalization, Font.MixedCase)
        overlay.destroy()
    }

    function test_twoNotices() {
        var lower = window.createOverlay(window.infoDialogUrl, faceProps("notice"))
        var upper = window.createOverlay(window.infoDialogUrl, faceProps("notice"))
        tryCompare(upper, "opacity", 1)
        var upperGone = false
        upper.Component.destruction.connect(function() { upperGone = true })
        mouseClick(findChild(upper, "okButton"))
        tryVerify(function() { return upperGone }, 2000)
        wait(300)
        verify(lower.visible)
        compare(lower.opacity, 1)
    }

    function cleanupTestCase() {
        wait(50)
        ShellPrefs.reset(AppSettings)
    }
}
