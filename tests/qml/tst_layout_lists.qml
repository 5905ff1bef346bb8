import QtQuick
import QtTest
import VESKO 1.0

StandInWindow {
    id: win

    TestCase {
        id: tc
        name: "LayoutLists"
        when: windowShown
        width: 1280
        height: 800
        visible: true

        Component { id: boxComp; Rectangle { width: 50; height: 30; color: "gray" } }
        Component { id: rowComp; MyRow { height: 40 } }
        Component { id: columnComp; MyColumn { width: 100 } }

        ListModel { id: listModel }
        ListView {
            id: list
            x: 600
            width: 400
            height: 200
            cacheBuffer: 4000
            model: listModel
            delegate: MyListViewRow {
                width: list.width
                height: h
                property int refreshed: 0
                function updateRowContent() { refreshed++ }
            }
        }

        MyFlickable {
            id: flick
            y: 300
            width: 300
            height: 200
            contentHeight: 1000
            Rectangle { id: topItem; y: 100; width: 100; height: 50 }
            Rectangle { id: lowItem; y: 700; width: 100; height: 50 }
            Rectangle { id: lastItem; y: 960; width: 100; height: 40 }
        }

        function initTestCase() { AppStyle.appWindowWidth = 1280 }
        function init() {
            failOnWarning(/./)
            listModel.clear()
            for (var i = 0; i < 8; ++i)
                listModel.append({ name: "row " + i, h: 50 })
            list.contentY = 0
            tryVerify(function() { return list.itemAtIndex(7) !== null && list.itemAtIndex(7).height === 50 })
            wait(50)
        }

        function fill(parent, n, horizontal) {
            for (var i = 0; i < n; ++i)
                boxComp.createObject(parent)
        }

        function test_row_spacing_data() {
            return [
                { tag: "three children", width: 400, n: 3, spacing: (400 - 150 - 80) / 2 },
                { tag: "exactly full", width: 230, n: 3, spacing: 0 },
                { tag: "too narrow", width: 100, n: 3, spacing: 0 },
                { tag: "one child", width: 400, n: 1, spacing: 0 },
                { tag: "no child", width: 400, n: 0, spacing: 0 }
            ]
        }
        function test_row_spacing(d) {
            var r = createTemporaryObject(rowComp, tc, { width: d.width })
            fill(r, d.n)
            r.calcSpacing()
            compare(r.spacing, d.spacing)
            if (d.n === 3 && d.spacing > 0) {
                wait(50)
                var last = r.children[2]
                fuzzyCompare(last.x + last.width, d.width - r.rightPadding, 0.001)
            }
        }

        function test_column_spacing_data() {
            return [
                { tag: "uncapped", height: 300, top: 10, max: 0, n: 3, spacing: (300 - 90 - 20) / 2 },
                { tag: "capped", height: 300, top: 10, max: 20, n: 3, spacing: 20 },
                { tag: "cap equal", height: 300, top: 10, max: 95, n: 3, spacing: 95 },
                { tag: "single child", height: 300, top: 0, max: 0, n: 1, spacing: 0 },
                { tag: "no child", height: 300, top: 0, max: 0, n: 0, spacing: 0 }
            ]
        }
        function test_column_spacing(d) {
            var c = createTemporaryObject(columnComp, tc, { height: d.height, topPadding: d.top, maxSpacing: d.max })
            fill(c, d.n)
            c.calcSpacing()
            compare(c.spacing, d.spacing)
        }

        function test_column_follows_height_only_when_dynamic() {
            var c = createTemporaryObject(columnComp, tc, { height: 300 })
            fill(c, 3)
            c.calcSpacing()
            compare(c.spacing, 105)
            c.height = 400
            compare(c.spacing, 105)
            c.dynamicHeight = true
            c.height = 310
            compare(c.spacing, 110)
        }

        function test_group_title_above_frame() {
            var g = createTemporaryQmlObject("import VESKO 1.0; MyGroup { y: 100; width: 300; height: 200; title: \"Группа\" }", tc)
            compare(g.label.y + g.label.height, -2)
            compare(g.label.width, 0.95 * 300)
        }

        function test_icon_wrapper_box_data() {
            return [
                { tag: "square icon", src: "qrc:/VESKO/images/icons/close.svg", factor: 0.6 },
                { tag: "wide icon", src: "qrc:/VESKO/images/icons/arrow_down.svg", factor: 0.8 }
            ]
        }
        function test_icon_wrapper_box(d) {
            var w = createTemporaryQmlObject("import QtQuick; import VESKO 1.0; Item { width: 400; height: 80; "
                                             + "ListIconWrapper { icon_src: \"" + d.src + "\" } }", tc)
            var wrapper = w.children[0]
            compare(wrapper.height, 76)
            compare(wrapper.x, 0.85 * 76)
            fuzzyCompare(wrapper.children[0].width, d.factor * 76, 0.001)
        }

        // ---- list rows ----
        function row(i) { return list.itemAtIndex(i) }

        function test_remove_invalid_index_data() {
            return [ { tag: "-1", idx: -1 }, { tag: "count", idx: 8 } ]
        }
        function test_remove_invalid_index(d) {
            row(0).removeInListView(list, d.idx)
            wait(350)
            compare(listModel.count, 8)
        }

        function test_remove_row_data() {
            return [
                { tag: "first fades", idx: 0, prop: "opacity", end: 0 },
                { tag: "fourth shrinks", idx: 3, prop: "height", end: 10 }
            ]
        }
        // The row fades or shrinks step by step and leaves the model only once it has
        // reached its end: what is seen is recorded as it changes, whatever the
        // machine's speed.
        function test_remove_row(d) {
            var target = row(d.idx)
            var before = target[d.prop]
            var between = 0 // steps strictly between the start and the end, the row still listed
            var atRemoval = null
            var step = function() {
                if (listModel.count === 8 && target[d.prop] < before && target[d.prop] > d.end)
                    ++between
            }
            var removed = function() {
                if (atRemoval === null)
                    atRemoval = target[d.prop]
            }
            target[d.prop + "Changed"].connect(step)
            listModel.countChanged.connect(removed)
            target.removeInListView(list, d.idx)
            compare(listModel.count, 8)
            tryCompare(listModel, "count", 7, 20000)
            listModel.countChanged.disconnect(removed)
            verify(between > 0, "animated, not set at once")
            fuzzyCompare(atRemoval, d.end, 0.01, "removed only once the animation is done")
            compare(listModel.get(d.idx).name, "row " + (d.idx + 1))
            wait(0)
            for (var i = 0; i < listModel.count; ++i)
                verify(row(i).refreshed >= 1)
        }

        // a second delete during the removal animation must not remove another row
        function test_second_delete_during_animation_ignored() {
            row(2).removeInListView(list, 2)
            wait(100)
            row(2).removeInListView(list, 2)     // same row again
            row(4).removeInListView(list, 4)     // another row of the list
            row(1).moveInListView(list, 1, 0)    // and a move
            tryCompare(listModel, "count", 7)
            wait(500)
            compare(listModel.count, 7)
            var names = []
            for (var i = 0; i < listModel.count; ++i)
                names.push(listModel.get(i).name)
            compare(names, ["row 0", "row 1", "row 3", "row 4", "row 5", "row 6", "row 7"])
        }

        function test_move_blinks_refreshes_and_scrolls() {
            var moved = row(1)
            row(1).moveInListView(list, 1, 0)
            verify(moved.colorHighlightAnim.running)
            compare(listModel.get(0).name, "row 1")
            tryVerify(function() { return row(0).refreshed >= 1 && row(1).refreshed >= 1 })
            wait(50)
            compare(list.contentY, 0)
            tryCompare(row(0), "color", Qt.color("#F4F5F7"), 3000)
        }

        function test_scroll_to_index_centres_row_data() {
            return [
                { tag: "middle", idx: 4, e: 4 * 50 - 100 + 25 },
                { tag: "start clamps at 0", idx: 0, e: 0 },
                { tag: "end clamps", idx: 7, e: 400 - 200 }
            ]
        }
        function test_scroll_to_index_centres_row(d) {
            row(0).smoothScrollToIndex(list, d.idx)
            compare(list.contentY, d.e)
        }

        function test_scroll_rows_of_different_heights() {
            listModel.setProperty(0, "h", 120)
            tryCompare(row(0), "height", 120)
            row(0).smoothScrollToIndex(list, 2)
            compare(list.contentY, 120 + 50 - 100 + 25)
        }

        // ---- flickable ----
        function test_ensure_visible_data() {
            return [
                { tag: "visible: no scroll", start: 50, item: "top", margin: 20, e: 50 },
                { tag: "above: top margin to view top", start: 300, item: "top", margin: 20, e: 80 },
                { tag: "above near start: clamped at 0", start: 300, item: "top", margin: 150, e: 0 },
                { tag: "below: bottom margin to view bottom", start: 0, item: "low", margin: 20, e: 570 },
                { tag: "below the end: clamped at the end", start: 0, item: "last", margin: 50, e: 800 }
            ]
        }
        function test_ensure_visible(d) {
            flick.contentY = d.start
            tryCompare(flick, "contentY", d.start, 2000)
            var item = d.item === "top" ? topItem : (d.item === "low" ? lowItem : lastItem)
            flick.ensureItemVisibleY(item, d.margin)
            tryCompare(flick, "contentY", d.e, 2000)
        }

        function test_short_content_never_negative() {
            var f = createTemporaryQmlObject("import QtQuick; import VESKO 1.0; MyFlickable { width: 100; height: 300; "
                                             + "contentHeight: 200; Rectangle { y: 150; width: 10; height: 40 } }", tc)
            f.ensureItemVisibleY(f.contentItem.children[0], 200)
            wait(600)
            compare(f.contentY, 0)
        }

        function test_scroll_later_with_gone_item() {
            var gone = createTemporaryQmlObject("import QtQuick; Rectangle { y: 900; width: 10; height: 10 }", flick.contentItem)
            flick.contentY = 0
            tryCompare(flick, "contentY", 0, 2000)
            gone.destroy()
            wait(20)                              // the item is gone
            flick.scroll_to_item_vert(gone, 0)
            wait(600)
            compare(flick.contentY, 0)
        }

        function test_bar_colour_flash() {
            flick.scrollbar.color = "white"
            wait(1000)
            verify(!Qt.colorEqual(flick.scrollbar.color, "white"))
            tryCompare(flick.scrollbar, "color", Qt.color("#2385b2"), 4000)
        }
    }
}
