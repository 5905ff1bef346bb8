import QtQuick
import QtQuick.Controls.Basic
import QtTest
import VeskoTest 1.0

// The walk's layout check on small scenes: what it must report and what it
// must leave alone.
Item {
    id: root
    width: 600
    height: 300

    Component {
        id: sceneComponent
        Item { width: 600; height: 300 }
    }
    Component {
        id: textComponent
        Text { font.pixelSize: 20; textFormat: Text.PlainText }
    }
    Component {
        id: buttonComponent
        Button { width: 100; height: 40 }
    }
    // a list row: a bordered rectangle 40 high, or a plain one with a separator under it
    Component {
        id: rowComponent
        Rectangle { width: 300; height: 40; color: "#F4F5F7"; border.width: 1; border.color: "lightGray" }
    }
    Component {
        id: lineComponent
        Rectangle { width: 300; height: 1; color: "gray" }
    }
    Component {
        id: tapComponent
        MouseArea { width: 60; height: 40 }
    }
    Component {
        id: flickComponent
        Flickable { clip: true; width: 200; height: 100; contentHeight: 400 }
    }

    TestCase {
        name: "LayoutCheck"
        when: windowShown

        property Item scene: null

        function init() { scene = createTemporaryObject(sceneComponent, root) }

        function text(parent, props) {
            return createTemporaryObject(textComponent, parent, props)
        }

        function faults(allowances) {
            return LayoutCheck.faults(scene, "scene", allowances || [])
        }

        function kinds(list) {
            return list.map(function(f) { return f.split(":")[0] })
        }

        function test_cutTexts_data() {
            var longText = "Датчик положения (КПП, Триммер, CAN)"
            return [
                { tag: "fits", props: { text: "Скорость", width: 200 }, want: [] },
                { tag: "natural size", props: { text: longText }, want: [] },
                { tag: "elided", props: { text: longText, width: 100, elide: Text.ElideRight }, want: ["elided"] },
                { tag: "wider", props: { text: longText, width: 100 }, want: ["wider"] },
                { tag: "centred, wider", props: { text: longText, width: 100, horizontalAlignment: Text.AlignHCenter },
                  want: ["wider"] },
                { tag: "wrapped into a box too low", props: { text: longText, width: 100, height: 25, wrapMode: Text.Wrap },
                  want: ["taller"] },
                { tag: "a box as high as the font", props: { text: "Скорость", height: 20 }, want: [] },
                { tag: "shrunk to fit", props: { text: longText, width: 100, height: 25, fontSizeMode: Text.HorizontalFit,
                                                 minimumPixelSize: 4 }, want: [] },
                { tag: "hidden", props: { text: longText, width: 100, visible: false }, want: [] },
                { tag: "transparent", props: { text: longText, width: 100, opacity: 0 }, want: [] },
                { tag: "off the window", props: { text: "Скорость", x: 580 }, want: ["clipped"] }
            ]
        }
        function test_cutTexts(d) {
            text(scene, d.props)
            compare(kinds(faults()), d.want)
        }

        function test_clippedByItsParent() {
            var box = createTemporaryObject(sceneComponent, scene, { width: 60, height: 30, clip: true })
            text(box, { text: "Температура" })
            var f = faults()
            compare(kinds(f), ["clipped"])
            verify(f[0].indexOf("'Температура'") > 0, f[0])
        }

        function test_scrolledOutOfAListIsNoSlip() {
            var flick = createTemporaryObject(flickComponent, scene)
            text(flick.contentItem, { text: "первая", y: 0 })
            text(flick.contentItem, { text: "половина видна", y: 90 })
            text(flick.contentItem, { text: "не видна", y: 300 })
            compare(faults(), [])
        }

        function test_textOverAControl() {
            var b = createTemporaryObject(buttonComponent, scene, { x: 100, y: 100, objectName: "applyButton" })
            b.text = "Применить" // its own caption lies over it by design
            text(scene, { text: "Настройка приема данных кан", x: 20, y: 110 })
            var f = faults()
            compare(kinds(f), ["over"])
            verify(f[0].indexOf("applyButton") > 0, f[0])
            // beside it, nothing
            b.x = 450
            compare(faults(), [])
        }

        function test_captionMayTakeItsControlsFace() {
            var b = createTemporaryObject(buttonComponent, scene, { width: 240 })
            var caption = text(null, { text: "Экспорт в файл", x: 20, width: 40 })
            b.contentItem = caption
            compare(faults(), [])
            b.width = 80 // now it spills over the button
            compare(kinds(faults()), ["wider"])
        }

        function test_textOverText() {
            text(scene, { text: "−", x: 10, y: 200, font: Qt.font({ pixelSize: 60 }) })
            text(scene, { text: "12.5", x: 20, y: 215 })
            compare(kinds(faults()), ["over"])
        }

        function test_stackedLinesTouchingAreNoSlip() {
            var a = text(scene, { text: "Первая строка" })
            text(scene, { text: "Вторая строка", y: a.height })
            compare(faults(), [])
        }

        // a name that wraps to three lines in a row's box crosses the row's edge
        // or the separator under it; two lines that stay inside do not
        function test_textCrossingARowLine_data() {
            var name = "Давление во впускном коллекторе 2"
            return [
                { tag: "inside its bordered row", row: true, text: "Обороты", want: [] },
                { tag: "two lines inside the row", row: true, text: name, width: 170, height: 40, size: 14, want: [] },
                { tag: "three lines out of the row", row: true, text: name, width: 90, height: 40, size: 14,
                  want: ["crossed"] },
                { tag: "three lines over a separator", row: false, text: name, width: 90, height: 40, size: 14,
                  want: ["crossed"] }
            ]
        }
        // a plate laid over a list (no border of its own) ends across a figure
        // without drawing a line there; a plate with a border does draw one,
        // and the check, run again as the walk does at each size, still tells
        // the two apart
        function test_aPlatesEdgeIsALineOnlyWhenBordered_data() {
            return [
                { tag: "plain plate", border: 0, want: [] },
                { tag: "bordered plate", border: 2, want: ["crossed"] }
            ]
        }
        function test_aPlatesEdgeIsALineOnlyWhenBordered(d) {
            var row = createTemporaryObject(sceneComponent, scene, { x: 10, y: 100, width: 300, height: 40 })
            var figure = text(row, { text: "B-22", x: 100, y: 8 })
            var plate = Qt.createQmlObject(d.border
                    ? 'import QtQuick; Rectangle { color: "#d2d2d2"; opacity: 0.9; border.width: ' + d.border
                      + '; border.color: "#333" }'
                    : 'import QtQuick; Rectangle { color: "#d2d2d2"; opacity: 0.9 }', scene)
            plate.x = 0
            plate.y = 80
            plate.width = 100 + figure.contentWidth / 2
            plate.height = 80
            for (var run = 0; run < 2; ++run) {
                var f = faults()
                var found = kinds(f).filter(function(k) { return k === "crossed" })
                compare(found, d.want, "run " + run + ": " + f.join("\n"))
            }
            plate.destroy()
        }

        function test_textCrossingARowLine(d) {
            var row = createTemporaryObject(d.row ? rowComponent : sceneComponent, scene,
                                            { x: 10, y: 100, width: 300, height: 40 })
            if (!d.row)
                createTemporaryObject(lineComponent, scene, { x: 10, y: 140 })
            var props = { text: d.text, x: 20, font: Qt.font({ pixelSize: d.size || 20 }), wrapMode: Text.WordWrap,
                          verticalAlignment: Text.AlignVCenter }
            if (d.width) {
                props.width = d.width
                props.height = d.height
            }
            var label = text(row, props)
            if (!d.width)
                label.y = (40 - label.height) / 2
            var f = faults()
            // a box too low for its lines is reported as such too; the line is what matters here
            var found = kinds(f).filter(function(k) { return k === "crossed" })
            compare(found, d.want, f.join("\n"))
        }

        // what a toast or a notice would cover: buttons and tap areas under an
        // item, not what lies beside it or bars across the window
        function test_controlsUnder() {
            var b = createTemporaryObject(buttonComponent, scene, { x: 100, y: 10, objectName: "apply" })
            createTemporaryObject(tapComponent, scene, { x: 300, y: 10, objectName: "closeCorner" })
            createTemporaryObject(tapComponent, scene, { x: 0, y: 0, width: 600, height: 60, objectName: "bar" })
            var plate = createTemporaryObject(sceneComponent, root, { x: 80, y: 20, width: 100, height: 30 })
            var under = LayoutCheck.controlsUnder(scene, plate)
            compare(under.length, 1, under.join("\n"))
            verify(under[0].indexOf("apply") === 0, under[0])
            plate.x = 250
            under = LayoutCheck.controlsUnder(scene, plate)
            compare(under.length, 1, under.join("\n"))
            verify(under[0].indexOf("closeCorner") === 0, under[0])
            plate.x = 450
            compare(LayoutCheck.controlsUnder(scene, plate), [])
            b.enabled = false
            plate.x = 80
            compare(LayoutCheck.controlsUnder(scene, plate), [], "a disabled button takes no press")
        }

        function test_allowances() {
            text(scene, { objectName: "logName", text: "очень длинное имя лога.vlog", width: 80, elide: Text.ElideMiddle })
            compare(kinds(faults()), ["elided"])
            compare(faults([{ page: "scene", path: "logName", text: "", reason: "a name" }]), [])
            compare(kinds(faults([{ page: "another", path: "logName", reason: "a name" }])), ["elided"])
            compare(kinds(faults([{ path: "otherName", reason: "a name" }])), ["elided"])
        }
    }
}
