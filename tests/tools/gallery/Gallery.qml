import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0

// Pages: 1 controls, 2 open combo box, 3 overlay frame, 4 page frame,
// 5 message boxes, 6 busy and progress, 7 layout and list helpers,
// 8 light overlay, 9 hint pager, 10 text prompt and question.
// The root stands in for the main window, so the controls find its services.
StandInWindow {
    id: gallery

    readonly property int page: typeof galleryPage === "number" ? galleryPage : 1
    readonly property real s: AppStyle.pixelScale

    Rectangle {
        anchors.fill: parent
        color: "#101418"
        z: -1
    }

    ListModel {
        id: comboRows
        ListElement { text: "Датчик давления масла" }
        ListElement { text: "Датчик температуры"; disabled: true }
        ListElement { text: "Обороты двигателя" }
        ListElement { text: "Скорость GPS" }
        ListElement { text: "Напряжение бортовой сети" }
    }

    // ---- page 1: the controls in their states ----
    Rectangle {
        anchors.fill: parent
        color: "#F4F5F7"
        visible: gallery.page === 1 || gallery.page === 2 || gallery.page === 7

        Column {
            visible: gallery.page !== 7
            x: 20 * gallery.s
            y: 20 * gallery.s
            spacing: 18 * gallery.s

            Row {
                spacing: 20 * gallery.s
                BasicButton { text: "Сохранить" }
                BasicButton { text: "Удалить"; color: "#E24147" }
                BasicButton { text: "Инфо"; color: "#333" }
                BasicButton { text: "Экспорт"; color: "#2385b2"; icon.source: "qrc:/VESKO/images/icons/settings/cloud_white.svg" }
                BasicButton { icon.source: "qrc:/VESKO/images/icons/settings/cloud_white.svg"; color: "#2385b2" }
                BasicButton { text: "Выключена"; enabled: false }
            }
            Row {
                spacing: 20 * gallery.s
                BasicButton { text: "Две\nстроки" }
                BasicButton { text: "Узкая кнопка"; width: 120 * gallery.s }
                BasicButton {
                    text: "Пункт меню"; radius: 0; width: 300 * gallery.s; color: "white"; fontColor: "#1a1a1a"
                    textHorizontalAlignment: Text.AlignLeft
                    listRightIcon: "qrc:/VESKO/images/icons/arrow_down_black.svg"
                }
            }
            Row {
                spacing: 20 * gallery.s
                CheckBoxVesko { text: "Выключен" }
                CheckBoxVesko { text: "Включен"; checked: true }
                CheckBoxVesko { text: "Отключен"; enabled: false }
                CheckBoxVesko { text: "Отключен вкл"; enabled: false; checked: true }
            }
            Row {
                spacing: 20 * gallery.s
                MyRadioButton { text: "Десятичный"; width: 250 * gallery.s; height: 50 * gallery.s; checked: true; font.pixelSize: 20 * gallery.s }
                MyRadioButton { text: "Шестнадцатеричный"; width: 300 * gallery.s; height: 50 * gallery.s; font.pixelSize: 20 * gallery.s }
                MyRadioButton { text: "Отключена"; width: 250 * gallery.s; height: 50 * gallery.s; enabled: false; font.pixelSize: 20 * gallery.s }
            }
            Row {
                spacing: 20 * gallery.s
                MyTextField { placeholderText: "Имя" }
                MyTextField { text: "Vesko 7 Wi-Fi" }
                IntTextField { intTo: 250; Component.onCompleted: { intValue = 120; enabled = true } }
                IntTextField { intTo: 250; Component.onCompleted: { intValue = 300; enabled = true } }
                FloatTextField { floatFrom: 0; floatTo: 10; floatDec: 2; Component.onCompleted: { floatValue = 1.5; enabled = true } }
            }
            Row {
                spacing: 20 * gallery.s
                HexTextField { intTo: 0x7FF; placeholderText: "CAN ID"; Component.onCompleted: { intValue = 0x1F0; enabled = true } }
                IntTextField { Component.onCompleted: { enabled = true; text = "" } }
                IntTextField { intValue: 42 }
                MyTextField { text: "Отключено"; enabled: false }
            }
            Row {
                spacing: 30 * gallery.s
                MySpinBox { value: 1500; units: "мс" }
                MySpinBox { pseudoFloat: true; value: 12340; units: " сек"; minimumValue: 0; maximumValue: 20000 }
                MySpinBox { value: 2000; enabled: false }
            }
            Row {
                spacing: 20 * gallery.s
                MyComboBox { id: mainCombo; model: comboRows; enabled: true }
                MyComboBox { model: comboRows; enabled: true; comboColor: "white"; textColor: "black"; borderColor: "gray" }
                MyComboBox { model: comboRows; enabled: true; comboColor: "#333"; focusHighlight: true; width: 250 * gallery.s }
                MyComboBox { model: comboRows; width: 250 * gallery.s }
            }
            Row {
                spacing: 60 * gallery.s
                MySlider { width: 350 * gallery.s; text: "Допустимый ток"; units: "A"; minimumValue: 1; maximumValue: 30; stepSize: 1; value: 12 }
                MySlider { width: 350 * gallery.s; text: "Время допустимого \nпикового тока (секунды)"; units: " с"; minimumValue: 100; maximumValue: 12000; stepSize: 100; pseudoFloat: true; value: 2500 }
                MySliderWithButtons { width: 350 * gallery.s; height: 130 * gallery.s; title: "Коэффициент"; from: 0; to: 5; stepSize: 0.1; isFloat: true; value: 1.7 }
            }
            Item {
                width: 600 * gallery.s
                height: 60 * gallery.s
                SliderLightPWM { value: 60; anchors.verticalCenter: parent.verticalCenter }
            }
        }

        Timer {
            interval: 300
            running: gallery.page === 2
            onTriggered: mainCombo.popup.open()
        }

        // ---- page 7: layout and list helpers ----
        Item {
            anchors.fill: parent
            visible: gallery.page === 7

            MyRow {
                id: demoRow
                y: 20 * gallery.s
                width: 700 * gallery.s
                height: 50 * gallery.s
                Rectangle { width: 100 * gallery.s; height: 40 * gallery.s; color: "#2385b2" }
                Rectangle { width: 150 * gallery.s; height: 40 * gallery.s; color: "#67AA43" }
                Rectangle { width: 100 * gallery.s; height: 40 * gallery.s; color: "#E24147" }
            }
            Rectangle { x: 0; y: demoRow.y; width: demoRow.width; height: demoRow.height; color: "transparent"; border.color: "gray" }

            MyGroup {
                x: 40 * gallery.s
                y: 140 * gallery.s
                width: 350 * gallery.s
                height: 400 * gallery.s
                title: "Группа настроек"
                MyColumn {
                    anchors.fill: parent
                    maxSpacing: 25 * AppStyle.pixelScale
                    dynamicHeight: true
                    CheckBoxVesko { text: "Предупреждение"; checked: true; width: 300 * gallery.s }
                    CheckBoxVesko { text: "Запись в лог"; width: 300 * gallery.s }
                    CheckBoxVesko { text: "Звук"; width: 300 * gallery.s }
                }
            }

            ListView {
                id: demoList
                x: 450 * gallery.s
                y: 140 * gallery.s
                width: 500 * gallery.s
                height: 420 * gallery.s
                clip: true
                model: ListModel {
                    ListElement { title: "Условие 1" }
                    ListElement { title: "Условие 2" }
                    ListElement { title: "Условие 3" }
                    ListElement { title: "Условие 4" }
                }
                delegate: MyListViewRow {
                    width: demoList.width
                    height: AppStyle.basicRowHeight
                    ListIconWrapper { icon_src: index % 2 ? "qrc:/VESKO/images/icons/close.svg" : "qrc:/VESKO/images/icons/arrow_down_black.svg" }
                    BasicLabel { x: 150 * gallery.s; height: parent.height; text: title; color: "#1a1a1a" }
                    Component.onCompleted: if (index === 1) blinkColor()
                }
            }

            MyFlickable {
                id: demoFlick
                x: 1000 * gallery.s
                y: 140 * gallery.s
                width: 240 * gallery.s
                height: 420 * gallery.s
                contentHeight: 1200 * gallery.s
                clip: true
                Column {
                    Repeater {
                        model: 20
                        BasicLabel { height: 60 * gallery.s; text: "Строка " + (index + 1); color: "#1a1a1a" }
                    }
                }
                Component.onCompleted: contentY = 200 * gallery.s
            }
        }
    }

    // ---- page 3: overlay frame; page 4: page frame; page 6: busy ----
    Component {
        id: overlayFrame
        BasicDialog {
            showDialogButtons: gallery.page === 3
            backgroundItemWidth: 700 * gallery.s
            backgroundItemHeight: 420 * gallery.s
            Component.onCompleted: {
                dialogTitle.text = "Настройки предупреждения"
                dialogText.text = "Порог срабатывания и задержка"
            }
            MySpinBox {
                parent: backgroundItem
                anchors.centerIn: parent
                value: 3000
                units: "мс"
            }
        }
    }
    Component {
        id: pageFrame
        BasicDialog {
            fullScreen: true
            headerIcon: "qrc:/VESKO/images/icons/settings/cloud_white.svg"
            extraButton: "refresh"
            Component.onCompleted: {
                dialogTitle.text = "Обновление прошивки и настройки устройства"
                applyButtonRight.visible = true
            }
            Column {
                parent: backgroundItem
                x: 40 * gallery.s
                y: 40 * gallery.s
                spacing: 20 * gallery.s
                CheckBoxVesko { text: "GPS модуль"; checked: true }
                MyComboBox { model: comboRows; enabled: true }
                BasicLabel { text: "Страница в режиме полного экрана"; color: "#1a1a1a" }
            }
        }
    }
    Component {
        id: busyFrame
        BasicDialog {
            Component.onCompleted: {
                dialogTitle.text = "Загрузка"
                progressMove(45)
            }
        }
    }

    // ---- page 8: light overlay ----
    Component {
        id: simpleOverlay
        BasicSimpleDialog {
            Rectangle {
                anchors.centerIn: parent
                width: 500 * gallery.s
                height: 300 * gallery.s
                radius: 10 * gallery.s
                color: "#F4F5F7"
                BasicLabel { anchors.centerIn: parent; text: "Лёгкое окно"; color: "#1a1a1a" }
            }
        }
    }

    // ---- page 9: hint pager ----
    Component {
        id: hintPager
        HintDialog { hintsCount: 3; currIndex: 2; hintsPath: "qrc:/gallery/hint_"; hintsExt: ".svg" }
    }

    Timer {
        interval: 200
        running: true
        onTriggered: {
            var msg = "qrc:/VESKO/qml/myComponents/MessageDialog.qml"
            switch (gallery.page) {
            case 3: overlayFrame.createObject(gallery.contentItem); break
            case 4: pageFrame.createObject(gallery.contentItem); break
            case 5:
                Qt.createComponent(msg).createObject(gallery.contentItem, {
                    dialogTitle: "Ввод значения", isCancelBtnVisible: true, isIntInput: true,
                    intValue: 1000, intFrom: 1000, intTo: 15000 })
                break
            case 6: busyFrame.createObject(gallery.contentItem); break
            case 8: simpleOverlay.createObject(gallery.contentItem); break
            case 9: hintPager.createObject(gallery.contentItem); break
            case 10:
                Qt.createComponent(msg).createObject(gallery.contentItem, {
                    dialogTitle: "Внимание!", isCancelBtnVisible: true, isExitBtnVisible: true,
                    dialogText: "Имеются несохранённые изменения. Применить их перед выходом?",
                    acceptBtnText: "Применить", cancelBtnText: "Нет, Удалить", cancelBtnColor: "#975a5a" })
                break
            case 11:
                Qt.createComponent(msg).createObject(gallery.contentItem, {
                    dialogTitle: "Название точки старта", isCancelBtnVisible: true, isTextInput: true,
                    dialogText: "Трасса Нева" })
                break
            case 12:
                Qt.createComponent(msg).createObject(gallery.contentItem, {
                    dialogTitle: "Ввод значения", isCancelBtnVisible: true, isFloatInput: true,
                    floatValue: 1.25, floatFrom: 0.1, floatTo: 20, floatDec: 2 })
                break
            }
        }
    }
}
