pragma ComponentBehavior: Bound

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

    function edit(bio: string): void {
        root.initial = bio;
        ask();
    }

    title: "О себе"
    onAboutToShow: bio.text = initial
    onOpened: bio.area.forceActiveFocus(Qt.PopupFocusReason)

    contentWidth: availableWidth
    contentHeight: column.implicitHeight

    ColumnLayout {
        id: column
        width: root.availableWidth
        spacing: Theme.units.spacingXs

        LimitedTextArea {
            id: bio
            Layout.fillWidth: true
            maxLength: root.maxLength
            lines: 5
            placeholderText: "Чем занимаетесь, что любите, кого ищете"
            accessibleName: root.title
            areaName: "bioField"
            counterName: "bioCounter"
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
            onClicked: root.answer(bio.text.trim())
        }
        }
    }
}
