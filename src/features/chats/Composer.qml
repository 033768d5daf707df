pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora
import Velmora.Core
import Velmora.Widgets

// The row under the messages: photo and gift buttons, the text field that grows from one to
// four lines, and the round send button. Enter sends, Shift+Enter breaks the line.
Rectangle {
    id: root
    readonly property int sendSize: 48
    // Toasts show above the composer, never over it.
    readonly property bool keepsToastAbove: true

    required property ChatComposer composer
    readonly property int maxLength: 2000
    readonly property alias field: field

    implicitHeight: row.implicitHeight + 2 * Theme.units.spacingS
    color: Theme.palette.background

    Rectangle {
        width: parent.width
        height: 1
        color: Theme.palette.outlineVariant
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: Theme.units.spacingS
        anchors.rightMargin: Theme.units.spacingM
        anchors.topMargin: Theme.units.spacingS
        anchors.bottomMargin: Theme.units.spacingS
        spacing: Theme.units.spacingXs

        ComposerButton {
            objectName: "photoButton"
            text: "Фотография"
            iconName: "photo_camera"
            enabled: !root.composer.sending
            onClicked: root.composer.sendPhoto()
        }
        ComposerButton {
            objectName: "giftButton"
            text: "Подарок"
            iconName: "card_giftcard"
            onClicked: root.composer.sendGift()
        }
        ScrollView {
            id: scroller
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            // One to four lines, then the field scrolls.
            Layout.preferredHeight: Math.min(field.implicitHeight, field.lineHeight * 4 + field.topPadding + field.bottomPadding)
            ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

            TextArea {
                id: field
                TextEditMenu { }
                objectName: "messageField"
                // Tab moves on to the next control, as from any field; Ctrl+Tab types a tab.
                Keys.onTabPressed: (event) => {
                    if (event.modifiers & Qt.ControlModifier)
                        field.insert(field.cursorPosition, "\t");
                    else
                        field.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason);
                }
                Keys.onBacktabPressed: field.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                readonly property real lineHeight: fontMetrics.height
                placeholderText: "Сообщение…"
                text: root.composer.draft
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                font.pixelSize: Theme.units.fontBodyLarge
                color: Theme.palette.onSurface
                placeholderTextColor: Theme.palette.onSurfaceVariant
                leftPadding: Theme.units.spacingL
                rightPadding: Theme.units.spacingL
                topPadding: Theme.units.spacingM
                bottomPadding: Theme.units.spacingM
                focus: true
                Accessible.name: placeholderText
                background: Rectangle {
                    radius: Theme.units.radiusCard
                    color: Theme.palette.fieldFill
                    border.width: field.activeFocus ? Theme.units.focusWidth : 0
                    border.color: Theme.palette.primary
                }
                FontMetrics {
                    id: fontMetrics
                    font: field.font
                }
                // Typing stops at the limit: whatever went past it is taken back out.
                onTextChanged: {
                    if (length > root.maxLength) {
                        const excess = length - root.maxLength;
                        const at = Math.max(cursorPosition - excess, 0);
                        remove(at, at + excess);
                        return;
                    }
                    root.composer.draft = text;
                }
                Keys.onReturnPressed: (event) => root._enter(event)
                Keys.onEnterPressed: (event) => root._enter(event)
            }
        }
        Item {
            objectName: "sendButton"
            Layout.preferredWidth: root.sendSize
            Layout.preferredHeight: root.sendSize
            Layout.alignment: Qt.AlignVCenter
            // Disabled, not only dimmed, while there is nothing to send or a send is running.
            enabled: root.composer.canSend && !root.composer.sending
            readonly property bool accessibleControl: true
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: "Отправить"
            Accessible.onPressAction: root.composer.send()
            Keys.onReturnPressed: root.composer.send()
            Keys.onEnterPressed: root.composer.send()
            Keys.onSpacePressed: root.composer.send()
            ToolTip.text: "Отправить"
            ToolTip.visible: sendMouse.containsMouse
            ToolTip.delay: 600

            BrandFill {
                anchors.fill: parent
                radius: width / 2
                opacity: root.composer.canSend || root.composer.sending ? 1 : 0.5
            }
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: Theme.palette.onPrimary
                opacity: sendMouse.pressed ? 0.18 : sendMouse.containsMouse ? 0.08 : 0
            }
            Rectangle {
                anchors.fill: parent
                anchors.margins: -Theme.units.focusGap
                radius: width / 2
                color: "transparent"
                border.width: parent.activeFocus ? Theme.units.focusWidth : 0
                border.color: Theme.palette.primary
            }
            Icon {
                anchors.centerIn: parent
                visible: !root.composer.sending
                name: "send"
                size: Theme.units.iconMedium
                color: Theme.palette.onPrimary
            }
            Spinner {
                objectName: "sendProgress"
                anchors.centerIn: parent
                visible: root.composer.sending
                width: Theme.units.iconSmall
                height: Theme.units.iconSmall
                color: Theme.palette.onPrimary
                strokeWidth: Theme.units.spinnerStroke
            }
            MouseArea {
                id: sendMouse
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: root.composer.send()
            }
        }
    }

    function _enter(event: var): void {
        if (event.modifiers & Qt.ShiftModifier) {
            field.insert(field.cursorPosition, "\n");
        } else {
            root.composer.send();
        }
        event.accepted = true;
    }

    Connections {
        target: root.composer
        // A sent message empties the field; anything else that changes the draft shows too.
        function onDraftChanged() {
            if (field.text !== root.composer.draft)
                field.text = root.composer.draft;
        }
    }

    component ComposerButton: ToolButton {
        id: button
        property string iconName
        display: AbstractButton.IconOnly
        focusPolicy: Qt.StrongFocus
        ToolTip.text: text
        ToolTip.visible: hovered
        ToolTip.delay: 600
        Accessible.name: text
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        contentItem: Icon {
            name: button.iconName
            size: Theme.units.iconLarge
            color: button.enabled ? Theme.palette.primaryText : Theme.palette.outline
        }
    }
}
