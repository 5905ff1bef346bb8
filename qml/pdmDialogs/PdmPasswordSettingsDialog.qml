import QtQuick
import QtQuick.Controls.Basic
import VESKO 1.0

// Overlay of the PDM settings password. Set mode: the password twice, then
// the kernel locks the PDM's settings with it. Enter mode (the PDM refused to
// hand out its settings): the password once, and the kernel asks the PDM again
// with it. 3 to 30 characters of a-z, A-Z, 0-9 and "_". The typed text lives
// only in the two fields, which are emptied when the overlay goes.
BasicDialog {
    id: overlay
    objectName: "PdmPasswordSettingsDialog"

    property bool isSetPassword: false

    readonly property bool canConfirm: isSetPassword
                                       ? passwordField.length > 2 && password2Field.length > 2
                                         && passwordField.text === password2Field.text
                                       : passwordField.length > 2

    isModal: true
    showDialogButtons: true
    backgroundItemWidth: 700 * AppStyle.pixelScale
    backgroundItemHeight: (isSetPassword ? 400 : 350) * AppStyle.pixelScale
    backgroundItem.radius: 10 * AppStyle.pixelScale
    saveButton.text: "ОК"
    saveButton.enabled: canConfirm
    cancelButton.text: "Отмена"
    dialogText.font.pixelSize: AppStyle.basicTitleSize

    RegularExpressionValidator {
        id: passValidator
        regularExpression: /^[a-zA-Z0-9_]+/
    }

    Connections {
        target: overlay.saveButton
        function onClicked() {
            veskoKernel.setPdmPasswordSettings(passwordField.text, overlay.isSetPassword)
            overlay.clearFields()
        }
    }

    // a title on two lines must not push the fields onto the buttons
    function fitPanel() {
        var needed = fields.y + fields.height + 2 * saveButton.height
        if (needed > backgroundItem.height) {
            backgroundItemHeight = Math.ceil(needed)
            updateBackgroundItemSize()
        }
    }

    function clearFields() {
        passwordField.clear()
        password2Field.clear()
    }

    component PasswordField: MyTextField {
        width: 400 * AppStyle.pixelScale
        anchors.horizontalCenter: parent.horizontalCenter
        echoMode: TextInput.Password
        maximumLength: 30
        validator: passValidator
        color: acceptableInput ? "black" : "red"
        inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
    }

    Column {
        id: fields
        parent: overlay.backgroundItem
        width: parent.width
        y: overlay.dialogText.y + 2 * overlay.dialogText.contentHeight
        spacing: 20 * AppStyle.pixelScale

        PasswordField {
            id: passwordField
            objectName: "passwordField"
        }
        PasswordField {
            id: password2Field
            objectName: "password2Field"
            height: 60 * AppStyle.pixelScale
            visible: overlay.isSetPassword
        }
    }

    Component.onCompleted: {
        if (isSetPassword) {
            dialogTitle.text = "Установить парольную защиту на доступ к настройкам?"
            dialogText.text = "введите пароль дважды"
        } else {
            dialogTitle.text = "Введите пароль, чтобы получить доступ к настройкам"
            dialogText.text = "введите пароль"
        }
        Qt.callLater(fitPanel)
    }
    Component.onDestruction: {
        clearFields()
        isPasswordDialogOn = false
    }
}
