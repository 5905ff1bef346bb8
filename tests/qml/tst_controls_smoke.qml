import QtQuick
import QtTest
import VESKO 1.0

// Every control and frame can be created and laid out in a window.
StandInWindow {
    id: win

    TestCase {
        id: tc
        name: "ControlsSmoke"
        when: windowShown
        width: 1280
        height: 800
        visible: true

        ListModel {
            id: rows
            ListElement { text: "Первый" }
            ListElement { text: "Второй"; disabled: true }
        }

        function initTestCase() { AppStyle.appWindowWidth = 1280 }
        function init() { failOnWarning(/./) }

        function test_create_data() {
            return [
                { tag: "BasicButton", src: "BasicButton { text: \"Кнопка\" }" },
                { tag: "BasicLabel", src: "BasicLabel { text: \"Текст\" }" },
                { tag: "CheckBoxVesko", src: "CheckBoxVesko { text: \"Вкл\" }" },
                { tag: "MyTextField", src: "MyTextField {}" },
                { tag: "IntTextField", src: "IntTextField {}" },
                { tag: "FloatTextField", src: "FloatTextField {}" },
                { tag: "HexTextField", src: "HexTextField {}" },
                { tag: "MySpinBox", src: "MySpinBox {}" },
                { tag: "MyComboBox", src: "MyComboBox { model: rows }" },
                { tag: "MyComboBox2", src: "MyComboBox2 { model: rows }" },
                { tag: "MyRadioButton", src: "MyRadioButton { text: \"Да\"; width: 100 }" },
                { tag: "MySlider", src: "MySlider { text: \"Ток\"; units: \"A\" }" },
                { tag: "SliderLightPWM", src: "SliderLightPWM {}" },
                { tag: "MySliderWithButtons", src: "MySliderWithButtons { width: 300; height: 120; to: 10; stepSize: 1 }" },
                { tag: "MyRow", src: "MyRow { width: 300; Item { width: 10 } Item { width: 10 } }" },
                { tag: "MyColumn", src: "MyColumn { height: 300; Item { height: 10 } }" },
                { tag: "MyGroup", src: "MyGroup { title: \"Группа\"; width: 200; height: 100 }" },
                { tag: "BasicDialog", src: "BasicDialog {}" },
                { tag: "BasicDialog page", src: "BasicDialog { fullScreen: true; headerIcon: \"qrc:/VESKO/images/icons/close.svg\"; extraButton: \"refresh\" }" },
                { tag: "BasicSimpleDialog", src: "BasicSimpleDialog {}" },
                { tag: "MyFlickable", src: "MyFlickable { width: 100; height: 100; contentHeight: 300 }" },
                { tag: "ListIconWrapper", src: "ListIconWrapper { icon_src: \"qrc:/VESKO/images/icons/close.svg\" }" },
                { tag: "MyListViewRow", src: "MyListViewRow { width: 100; height: 40 }" }
            ]
        }

        function test_create(d) {
            var obj = Qt.createQmlObject("import QtQuick; import VESKO 1.0; " + d.src, tc, d.tag)
            verify(obj !== null)
            wait(50)
            obj.destroy()
        }
    }
}
