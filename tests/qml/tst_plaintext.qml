import QtQuick
import QtTest
import VESKO 1.0
import VeskoTest 1.0

// Names are shown as they were typed: a sensor named like markup is drawn as
// text and makes the program fetch nothing.
StandInWindow {
    id: win

    TestCase {
        id: tc
        name: "PlainText"
        when: windowShown

        property string markup: ""

        function initTestCase() {
            var port = LinkTest.startHttp()
            verify(port > 0)
            markup = "<img src=\"http://127.0.0.1:" + port + "/x.svg\">Датчик"
            // a real picture there, so that a fetch would succeed quietly
            verify(LinkTest.httpControl("/__file/x.svg",
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"><rect width=\"4\" height=\"4\"/></svg>"))
        }
        function init() { failOnWarning(/./) }

        // requests for the picture (the kernel's own update check may also reach this server)
        function pictureRequests() {
            return LinkTest.httpRequests().filter(function(r) { return r.indexOf("/x.svg") >= 0 })
        }

        function test_label_fetches_nothing_data() {
            return [
                { tag: "BasicLabel", src: "BasicLabel { text: tc.markup }" },
                { tag: "BasicLabel mixed case", src: "BasicLabel { text: tc.markup; font.capitalization: Font.MixedCase }" },
                { tag: "BasicButton", src: "BasicButton { text: tc.markup }" },
                { tag: "CheckBoxVesko", src: "CheckBoxVesko { text: tc.markup }" },
                { tag: "MyRadioButton", src: "MyRadioButton { text: tc.markup; width: 300 }" },
                { tag: "MyComboBox", src: "MyComboBox { width: 300; model: [tc.markup, \"b\"] }" },
                { tag: "MyComboBox2", src: "MyComboBox2 { width: 300; model: [tc.markup, \"b\"] }" },
                { tag: "MyTextField placeholder", src: "MyTextField { width: 300; placeholderText: tc.markup }" },
                { tag: "page title", src: "BasicDialog { fullScreen: true; Component.onCompleted: dialogTitle.text = tc.markup }" },
                { tag: "overlay text", src: "BasicDialog { Component.onCompleted: { dialogTitle.text = tc.markup; dialogText.text = tc.markup } }" }
            ]
        }
        function test_label_fetches_nothing(d) {
            LinkTest.httpControl("/__clear")
            var obj = Qt.createQmlObject("import QtQuick; import VESKO 1.0; " + d.src, tc, d.tag)
            verify(obj)
            wait(300)
            compare(pictureRequests(), [])
            obj.destroy()
        }

        function test_toast_and_message_box_fetch_nothing() {
            LinkTest.httpControl("/__clear")
            win.popUpMessage.popUp(markup)
            var box = win.createDialog({ dialogTitle: markup, dialogText: markup })
            verify(box)
            wait(300)
            compare(pictureRequests(), [])
            box.destroy()
        }

        // the same markup in a rich text label does reach the server: the check above can see a fetch
        function test_rich_text_would_fetch() {
            LinkTest.httpControl("/__clear")
            var obj = Qt.createQmlObject("import QtQuick; Text { textFormat: Text.RichText; text: tc.markup }", tc, "rich")
            tryVerify(function() { return pictureRequests().length > 0 }, 3000)
            verify(pictureRequests()[0].indexOf("GET /x.svg") === 0)
            obj.destroy()
        }
    }
}
