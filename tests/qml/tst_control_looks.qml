import QtQuick
import QtTest
import VESKO 1.0
import VeskoTest 1.0

// What a user sees of the shared controls: captions stay inside their
// buttons, hover and keyboard focus show, long names elide, the toast shows
// every notice whole, the progress bar reads as its value.
StandInWindow {
    id: win

    TestCase {
        id: tc
        name: "ControlLooks"
        when: windowShown
        width: 1280
        height: 800
        visible: true

        Component { id: buttonComp; BasicButton {} }
        Component { id: menuButtonComp; Item { width: 75; height: 75; property alias button: b; MainMenuButton { id: b } } }
        Component { id: comboComp; MyComboBox { width: 200 } }
        Component { id: frameComp; BasicDialog {} }
        ListModel {
            id: names
            ListElement { text: "Датчик давления масла в двигателе" }
            ListElement { text: "Обороты" }
        }

        function init() { failOnWarning(/./) }

        // a caption never runs outside its button: it shrinks, then elides
        function test_caption_stays_inside_data() {
            return [
                { tag: "fits as it is", text: "Ок", width: 0, shrunk: false },
                { tag: "narrow button shrinks", text: "Узкая кнопка", width: 150, shrunk: true },
                { tag: "very narrow button elides", text: "Сохранить настройки устройства", width: 90, shrunk: true }
            ]
        }
        function test_caption_stays_inside(d) {
            var b = createTemporaryObject(buttonComp, tc, { text: d.text })
            if (d.width > 0)
                b.width = d.width
            var label = b.buttonLabel
            var painted = label.truncated ? label.width : label.contentWidth
            var left = label.horizontalAlignment === Text.AlignHCenter ? label.x + (label.width - painted) / 2 : label.x
            verify(left >= 0 && left + painted <= b.width + 0.5,
                   "caption from " + left + " to " + (left + painted) + " in " + b.width)
            compare(label.font.pixelSize < b.fontSize || label.truncated, d.shrunk)
        }

        function test_button_hover_and_focus() {
            var b = createTemporaryObject(buttonComp, tc, { text: "Сохранить", color: "#2385b2" })
            var face = b.background
            var ring = findChild(b, "focusRing")
            compare(ring.visible, false)
            mouseMove(b, b.width / 2, b.height / 2)
            tryVerify(function() { return b.hovered })
            tryVerify(function() { return face.color !== Qt.color("#2385b2") }, 1000, "hover lightens the face")
            b.forceActiveFocus(Qt.TabFocusReason)
            verify(ring.visible)
            mouseMove(tc, 1, 1)
        }

        function test_menu_button_hover_and_focus() {
            var holder = createTemporaryObject(menuButtonComp, tc, { x: 300, y: 300 })
            var b = holder.button
            var highlight = findChild(b, "pressHighlight")
            compare(highlight.color, Qt.color("transparent"))
            mouseMove(b, b.width / 2, b.height / 2)
            tryVerify(function() { return highlight.color !== Qt.color("transparent") })
            b.forceActiveFocus(Qt.TabFocusReason)
            verify(findChild(b, "focusRing").visible)
            mouseMove(tc, 1, 1)
        }

        function test_combo_elides_a_long_name() {
            var c = createTemporaryObject(comboComp, tc, { model: names })
            c.enabled = true
            var shown = c.contentItem.children[0]
            compare(c.currentIndex, 0)
            verify(shown.truncated, "a long name ends in an ellipsis")
            verify(shown.contentWidth <= shown.width + 0.5)
            c.currentIndex = 1
            verify(!shown.truncated)
            compare(c.listFontFamily, AppStyle.fontFamily)
        }

        // Every notice of the program at the toast's font, wrapped, whole and
        // inside the plate, in the window of a 1280x800 and of a 960x540 screen.
        readonly property var notices: [
            "поиск устройства", "нет связи c\nустройством", "отключен", "есть связь", "есть связь с PDM",
            "Подключен и синхронизирован", "PDM в режиме\nобновления", "устройство в\nрежиме обновления",
            "все настройки загружены из vesko", "все настройки загружены из PDM", "Настройки обновлены",
            "Файл пуст", "Ок"
        ]
        function test_toast_shows_every_notice_whole_data() {
            return [
                { tag: "900 wide", width: 900, height: 515, font: 18 },
                { tag: "672 wide", width: 672, height: 373, font: 13 }
            ]
        }
        function test_toast_shows_every_notice_whole(d) {
            var toast = win.popUpMessage
            var label = findChild(toast, "popUpLabel")
            win.width = d.width
            win.height = d.height
            fuzzyCompare(toast.h, d.width * 0.3 / 6, 1e-6)
            compare(label.font.pixelSize, d.font)
            compare(label.font.capitalization, Font.MixedCase)
            compare(label.wrapMode, Text.WrapAtWordBoundaryOrAnywhere)
            fuzzyCompare(label.width, toast.width - 1.6 * toast.h, 1e-6)
            var longest = 0
            for (var i = 0; i < notices.length; ++i) {
                toast.popUp(notices[i])
                compare(label.text, notices[i].toUpperCase(), "the program's words in capitals")
                verify(!label.truncated, notices[i])
                compare(label.font.pixelSize, d.font, "no notice shrinks")
                verify(label.lineCount <= 2, notices[i] + ": " + label.lineCount + " lines")
                verify(label.contentWidth <= label.width + 0.5, notices[i] + " runs past the plate")
                verify(label.contentHeight <= toast.h + 0.5, notices[i] + ": " + label.contentHeight + " in " + toast.h)
                fuzzyCompare(toast.height, toast.h, 1e-6)
                var top = label.mapToItem(toast, 0, (label.height - label.contentHeight) / 2).y
                verify(top >= -0.5 && top + label.contentHeight <= toast.height + 0.5, notices[i] + " inside the plate")
                longest = Math.max(longest, label.implicitWidth)
            }
            verify(longest > label.width, "the longest notice wraps")
            // a page's own text longer than two lines: the plate grows to hold it all
            toast.popUp("все настройки загружены из vesko и сохранены в памяти программы на этом компьютере")
            verify(label.lineCount > 2)
            verify(!label.truncated)
            verify(toast.height >= label.contentHeight)
            fuzzyCompare(toast.restingTopMargin, -(toast.h + toast.height), 1e-6)
            toast.popUp("Ок")
            win.width = 1280
            win.height = 800
        }

        // The toast never covers a control of what it comes over: over a page
        // it stands in the header band left of the header's buttons, over an
        // overlay beside its close corner, over the window's own controls
        // clear of them; a frame makes it opaque.
        Component {
            id: pageComp
            BasicDialog {
                fullScreen: true
                extraButton: "qrc:/VESKO/images/icons/plusIcon_white.svg"
                Component.onCompleted: {
                    dialogTitle.text = "Настройка данных, для всех активных показателей"
                    applyButtonRight.visible = true
                }
            }
        }
        Component { id: overlayComp; BasicDialog { Component.onCompleted: dialogTitle.text = "Синхронизация" } }
        // a control of the window itself where the toast usually stands
        Component {
            id: homeComp
            Item {
                anchors.fill: parent
                BasicButton { objectName: "cornerButton"; x: parent.width - width - 10; y: 10; width: 200; height: 60 }
            }
        }
        function test_toast_keeps_clear_of_controls_data() {
            var rows = []
            var sizes = [{ width: 900, height: 515 }, { width: 672, height: 373 }]
            var scenes = [
                { name: "page", comp: pageComp },
                { name: "overlay", comp: overlayComp },
                { name: "skinModeMenu", url: "qrc:/VESKO/qml/dialogs/SkinModeSettingsDialog.qml" },
                { name: "home", comp: homeComp }
            ]
            for (var i = 0; i < sizes.length; ++i)
                for (var k = 0; k < scenes.length; ++k)
                    rows.push({ tag: scenes[k].name + " " + sizes[i].width, size: sizes[i], comp: scenes[k].comp,
                                url: scenes[k].url, frame: scenes[k].name !== "home" })
            return rows
        }
        function test_toast_keeps_clear_of_controls(d) {
            var toast = win.popUpMessage
            win.width = d.size.width
            win.height = d.size.height
            var comp = d.comp ? d.comp : Qt.createComponent(d.url)
            var scene = createTemporaryObject(comp, win)
            verify(scene, d.tag)
            tryCompare(scene, "opacity", 1)
            toast.popUp("все настройки загружены из vesko")
            tryVerify(function() { return toast.delayTimer.running && !toast.showAnimation.running }, 3000,
                      "the toast stands")
            var under = LayoutCheck.controlsUnder(d.frame ? scene : win, toast)
            verify(under.length === 0, "under the toast:\n" + under.join("\n"))
            var plate = toast.mapToItem(win, 0, 0)
            var where = plate.x + "," + plate.y + " " + toast.width + "x" + toast.height + " in " + win.width
            verify(plate.x >= 0 && plate.x + toast.width <= win.width && plate.y >= 0, "inside the window: " + where)
            if (scene.header && scene.header.visible)
                verify(plate.y + toast.height <= scene.header.height + 0.5, "inside the header band: " + where)
            compare(toast.opacity, d.frame ? 1 : 0.7)
            scene.destroy()
            wait(0)
            toast.delayTimer.stop()
            toast.hideAnimation.start()
            tryVerify(function() { return !toast.hideAnimation.running }, 3000)
            win.width = 1280
            win.height = 800
        }

        function test_toast_stands_top_right_when_nothing_is_there() {
            var toast = win.popUpMessage
            win.width = 900
            win.height = 515
            toast.popUp("есть связь")
            fuzzyCompare(toast.x, 900 - toast.width - toast.h / 2, 1e-6)
            compare(toast.showAnimation.to, toast.h / 2)
            compare(toast.opacity, 0.7)
            win.width = 1280
            win.height = 800
        }

        function test_progress_bar_reads_as_its_value() {
            var f = createTemporaryObject(frameComp, tc)
            f.progressMove(45)
            var bar = findChild(f, "loadingProgress")
            verify(bar.visible)
            verify(!findChild(f, "loadingIndicatorElement").visible, "the spinner gives way to the bar")
            var fill = bar.contentItem.children[0]
            fuzzyCompare(fill.width / bar.contentItem.width, 0.45, 0.01)
            compare(fill.color, Qt.color("#2385b2"))
            compare(bar.background.color, Qt.color("#333333"))
            compare(findChild(f, "loadingPercent").text, "45 %")
            f.progressMove(100)
        }
    }
}
