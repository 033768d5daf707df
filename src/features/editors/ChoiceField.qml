pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora.Core
import Velmora.Widgets

// A drop-down in the look of a text field: the label, the chosen entry's text, and under it
// a list of entries to choose from: {value, text} objects, or plain texts that are their own
// values. With `searchable`, typing in the list's
// field narrows it (the owner filters `entries` by `query`). Opened with a click, Enter, Space
// or Alt+Down; Escape closes it.
AbstractButton {
    id: field

    property string label
    property var entries: []
    property string currentValue
    property bool searchable: false
    readonly property alias query: search.text
    readonly property string currentText: {
        for (const entry of field.entries) {
            if (field.valueOf(entry) === field.currentValue)
                return field.textOf(entry);
        }
        return field.currentValue;
    }

    function valueOf(entry: var): var {
        return typeof entry === "string" ? entry : entry.value;
    }
    function textOf(entry: var): string {
        return typeof entry === "string" ? entry : entry.text;
    }
    readonly property int listMaxHeight: 320

    signal chosen(string value)

    implicitHeight: Theme.units.fieldHeight
    focusPolicy: Qt.StrongFocus
    readonly property int accessibleRole: Accessible.ComboBox
    Accessible.role: Accessible.ComboBox
    Accessible.name: label
    Accessible.description: currentText
    onClicked: popup.open()
    Keys.onReturnPressed: popup.open()
    Keys.onEnterPressed: popup.open()
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Down && (event.modifiers & Qt.AltModifier)) {
            popup.open();
            event.accepted = true;
        }
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }

    background: Rectangle {
        radius: Theme.units.radiusField
        color: Theme.palette.fieldFill
        border.width: field.activeFocus || popup.visible ? Theme.units.focusWidth : 1
        border.color: field.activeFocus || popup.visible ? Theme.palette.primary : Theme.palette.outlineVariant
    }
    contentItem: RowLayout {
        spacing: Theme.units.spacingS
        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: Theme.units.spacingL
            spacing: 0
            Label {
                Layout.fillWidth: true
                text: field.label
                textFormat: Text.PlainText
                font.pixelSize: field.currentText.length > 0 ? Theme.units.fontCaption : Theme.units.fontBodyLarge
                color: field.activeFocus ? Theme.palette.primaryText : Theme.palette.onSurfaceVariant
            }
            Label {
                Layout.fillWidth: true
                visible: field.currentText.length > 0
                text: field.currentText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: Theme.units.fontBodyLarge
                color: Theme.palette.onSurface
            }
        }
        Icon {
            Layout.rightMargin: Theme.units.spacingM
            name: popup.visible ? "arrow_drop_up" : "arrow_drop_down"
            size: Theme.units.iconLarge
            color: Theme.palette.onSurfaceVariant
        }
    }

    Popup {
        id: popup
        objectName: field.objectName + "Popup"
        // A screen reader names the open list by the field.
        readonly property string title: field.label
        y: field.height + Theme.units.spacingXs
        width: field.width
        height: Math.min(column.implicitHeight + topPadding + bottomPadding, field.listMaxHeight)
        padding: Theme.units.spacingXs
        focus: true
        onAboutToShow: {
            search.text = "";
            let index = 0;
            for (let i = 0; i < field.entries.length; ++i) {
                if (field.valueOf(field.entries[i]) === field.currentValue)
                    index = i;
            }
            list.currentIndex = index;
        }
        onOpened: {
            if (field.searchable)
                search.forceActiveFocus(Qt.PopupFocusReason);
            else
                list.forceActiveFocus(Qt.PopupFocusReason);
            list.positionViewAtIndex(list.currentIndex, ListView.Contain);
        }
        onClosed: field.forceActiveFocus()
        background: Rectangle {
            radius: Theme.units.radiusField
            color: Theme.palette.surface
            border.width: 1
            border.color: Theme.palette.outlineVariant
        }
        ColumnLayout {
            id: column
            anchors.fill: parent
            spacing: Theme.units.spacingXs
            TextField {
                id: search
                TextEditMenu { }
                objectName: field.objectName + "Search"
                Layout.fillWidth: true
                visible: field.searchable
                leftPadding: Theme.units.spacingM
                rightPadding: Theme.units.spacingM
                placeholderText: "Начните вводить название"
                color: Theme.palette.onSurface
                placeholderTextColor: Theme.palette.onSurfaceVariant
                Accessible.name: field.label + ": поиск"
                background: Rectangle {
                    implicitHeight: Theme.units.touchTarget
                    radius: Theme.units.radiusSmall
                    color: Theme.palette.fieldFill
                    border.width: search.activeFocus ? Theme.units.focusWidth : 1
                    border.color: search.activeFocus ? Theme.palette.primary : Theme.palette.outlineVariant
                }
                onTextChanged: list.currentIndex = 0
                Keys.onDownPressed: list.forceActiveFocus()
                Keys.onReturnPressed: list.pick()
                Keys.onEnterPressed: list.pick()
            }
            ListView {
                id: list
                objectName: field.objectName + "List"
                Layout.fillWidth: true
                Layout.fillHeight: true
                implicitHeight: contentHeight
                clip: true
                model: field.entries
                keyNavigationEnabled: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                function pick(): void {
                    if (currentIndex >= 0 && currentIndex < field.entries.length) {
                        field.chosen(field.valueOf(field.entries[currentIndex]));
                        popup.close();
                    }
                }
                Keys.onReturnPressed: pick()
                Keys.onEnterPressed: pick()
                delegate: ItemDelegate {
                    id: entry
                    required property var modelData
                    required property int index
                    width: ListView.view.width
                    text: field.textOf(modelData)
                    highlighted: ListView.isCurrentItem
                    Accessible.name: text
                    background: Rectangle {
                        radius: Theme.units.radiusSmall
                        color: entry.down || entry.highlighted ? Theme.palette.pressed
                             : entry.hovered ? Theme.palette.hover : "transparent"
                    }
                    contentItem: RowLayout {
                        Label {
                            Layout.fillWidth: true
                            text: entry.text
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: Theme.units.fontBody
                            color: Theme.palette.onSurface
                        }
                        Icon {
                            visible: field.valueOf(entry.modelData) === field.currentValue
                            name: "check"
                            size: Theme.units.iconMedium
                            color: Theme.palette.primaryText
                        }
                    }
                    onClicked: {
                        list.currentIndex = index;
                        list.pick();
                    }
                }
            }
            Label {
                objectName: field.objectName + "NothingFound"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: Theme.units.spacingS
                Layout.bottomMargin: Theme.units.spacingS
                visible: list.count === 0 && search.text.trim().length > 0
                text: "Ничего не найдено"
                color: Theme.palette.onSurfaceVariant
                font.pixelSize: Theme.units.fontBody
            }
        }
    }
}
