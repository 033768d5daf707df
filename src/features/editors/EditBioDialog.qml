import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora.Core
import Velmora.Widgets

// "О себе": the text, up to 500 characters, given back trimmed ("" is an answer too).
ModalDialog {
    id: root

    readonly property int maxLength: 500
    property string initial

    function edit(bio) {
        root.initial = bio;
        ask();
    }

    title: "О себе"
    onAboutToShow: field.text = initial
    onOpened: field.forceActiveFocus(Qt.PopupFocusReason)

    contentWidth: availableWidth
    contentHeight: column.implicitHeight

    ColumnLayout {
        id: column
        width: root.availableWidth
        spacing: Theme.units.spacingXs

        ScrollView {
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(field.implicitHeight, metrics.lineSpacing * 5 + field.topPadding + field.bottomPadding)
            TextArea {
                id: field
                objectName: "bioField"
                wrapMode: TextEdit.Wrap
                placeholderText: "Чем занимаетесь, что любите, кого ищете"
                Accessible.name: root.title
                onTextChanged: {
                    if (length > root.maxLength) {
                        const position = cursorPosition;
                        text = text.substring(0, root.maxLength);
                        cursorPosition = Math.min(position, root.maxLength);
                    }
                }
            }
        }
        FontMetrics { id: metrics; font: field.font }
        Label {
            objectName: "bioCounter"
            Layout.alignment: Qt.AlignRight
            text: field.length + " / " + root.maxLength
            textFormat: Text.PlainText
            font.pixelSize: Theme.units.fontCaption
            color: Theme.palette.onSurfaceVariant
        }
    }

    footer: Item {
        implicitHeight: buttons.implicitHeight + 2 * Theme.units.spacingS
        RowLayout {
            id: buttons
            anchors.right: parent.right
            anchors.rightMargin: Theme.units.spacingM
            anchors.verticalCenter: parent.verticalCenter
            spacing: Theme.units.spacingS
        TextButton {
            objectName: "bioCancel"
            text: "Отмена"
            onClicked: root.close()
        }
        TextButton {
            objectName: "bioSave"
            text: "Сохранить"
            onClicked: root.answer(field.text.trim())
        }
        }
    }
}
