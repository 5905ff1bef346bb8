import QtQuick
import QtTest
import "../../qml/utils/RichText.js" as RichText

// A name put into rich text reads as it was written, markup characters and all.
TestCase {
    name: "RichText"
    when: windowShown

    function init() { failOnWarning(/./) }

    Text { id: plain; textFormat: Text.PlainText; font.pixelSize: 20 }
    Text { id: styled; textFormat: Text.StyledText; font.pixelSize: 20 }
    Text { id: rich; textFormat: Text.RichText; font.pixelSize: 20 }

    function test_escape_data() {
        return [
            { tag: "plain", text: "Вентилятор 2", escaped: "Вентилятор 2" },
            { tag: "empty", text: "", escaped: "" },
            { tag: "tag and entity", text: "<b>&amp;", escaped: "&lt;b&gt;&amp;amp;" },
            { tag: "image", text: "<img src=\"http://127.0.0.1:1/a\">",
              escaped: "&lt;img src=&quot;http://127.0.0.1:1/a&quot;&gt;" },
            { tag: "quotes", text: "it's \"ok\"", escaped: "it&#39;s &quot;ok&quot;" },
            { tag: "entity already", text: "&lt;", escaped: "&amp;lt;" },
            { tag: "number", text: 42, escaped: "42" }
        ]
    }
    function test_escape(d) {
        compare(RichText.escape(d.text), d.escaped)
        // drawn in either rich format, the escaped name is as wide as the name as plain text
        plain.text = String(d.text)
        styled.text = RichText.escape(d.text)
        rich.text = RichText.escape(d.text)
        compare(styled.contentWidth, plain.contentWidth)
        compare(rich.contentWidth, plain.contentWidth)
    }
}
