import QtQuick
import QtQuick.Controls.impl
import QtQuick.Templates as T
import "../utils/FocusChain.js" as FocusChain

// Single-line text field with the program's size, colours and frame. Enter
// on an acceptable text gives the keyboard focus up to its frame. Laid out as the Basic
// style's field, but its placeholder is plain text: a name shown there (the
// Wi-Fi page's saved network) is drawn as written, never read as markup.
T.TextField {
    id: control

    property string backColor: "white"
    property string borderColor: AppStyle.borderColor
    property bool autoSelectAll: false

    implicitWidth: implicitBackgroundWidth + leftInset + rightInset
                   || Math.max(contentWidth, placeholder.implicitWidth) + leftPadding + rightPadding
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding,
                             placeholder.implicitHeight + topPadding + bottomPadding)
    padding: 6
    leftPadding: padding + 4
    selectionColor: control.palette.highlight
    selectedTextColor: control.palette.highlightedText
    placeholderTextColor: control.palette.placeholderText
    verticalAlignment: TextInput.AlignVCenter

    height: AppStyle.textInputHeight
    width: 200 * AppStyle.pixelScale
    font.pixelSize: Math.floor(height / 2)
    selectByMouse: true
    color: "#1a1a1a"
    opacity: enabled ? 1 : 0.7

    PlaceholderText {
        id: placeholder
        x: control.leftPadding
        y: control.topPadding
        width: control.width - (control.leftPadding + control.rightPadding)
        height: control.height - (control.topPadding + control.bottomPadding)
        textFormat: Text.PlainText
        text: control.placeholderText
        font: control.font
        color: control.placeholderTextColor
        verticalAlignment: control.verticalAlignment
        // a hint a little too long for the field shrinks before it is cut
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: Math.max(1, Math.floor(0.7 * control.font.pixelSize))
        visible: !control.length && !control.preeditText
                 && (!control.activeFocus || control.horizontalAlignment !== Qt.AlignHCenter)
        elide: Text.ElideRight
        renderType: control.renderType
    }

    background: Rectangle {
        color: control.backColor
        radius: 0.03 * control.height
        border.width: Math.max(1, AppStyle.pixelScale) // never thinner than a pixel
        border.color: control.borderColor
        FocusRing {
            shown: control.activeFocus && (control.focusReason === Qt.TabFocusReason
                                           || control.focusReason === Qt.BacktabFocusReason)
            radius: parent.radius
        }
    }

    // the frame around it takes the keys back (Tab, Escape still reach it);
    // a field whose page may refuse the entry keeps them (releasesOnAccept
    // false) and the page moves them on once it has taken the entry
    property bool releasesOnAccept: true
    onAccepted: if (releasesOnAccept) FocusChain.release(control)
    // a name longer than the field is shown from its start while the field
    // is not being edited
    onActiveFocusChanged: {
        if (activeFocus && autoSelectAll && AppStyle.isMobile)
            selectAll()
        // reached with Tab or Shift+Tab: what is typed replaces the entry
        if (activeFocus && (focusReason === Qt.TabFocusReason || focusReason === Qt.BacktabFocusReason))
            selectAll()
        if (!activeFocus)
            cursorPosition = 0
    }
    onTextChanged: {
        if (!activeFocus)
            cursorPosition = 0
    }
}
