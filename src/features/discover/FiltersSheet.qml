pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora
import Velmora.Core
import Velmora.Widgets

// The deck's filters: the quick switches act at once; the search settings are saved with
// "Применить". Each opening starts from the saved profile.
ModalSheet {
    id: root

    required property AppScope scope
    readonly property DeckFiltersNotifier filters: scope.deck.filters

    onAboutToShow: settings.restart()

    SearchSettings {
        id: settings
        objectName: "searchSettings"
        actions: root.scope.deck
        onDone: root.close()
        onFailed: (message) => Toasts.show(message, true)
    }

    Flickable {
        anchors.fill: parent
        implicitHeight: Math.min(column.implicitHeight, root.parent ? root.parent.height * 0.85 : column.implicitHeight)
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: root.availableWidth
            spacing: Theme.units.spacingS

            Item { implicitHeight: Theme.units.spacingM }
            Heading { text: "Быстрые фильтры" }
            FilterSwitch {
                objectName: "onlineSwitch"
                text: "Только онлайн"
                checked: root.filters.online
                onToggled: root.filters.toggleOnline()
                iconColor: Theme.palette.online
            }
            FilterSwitch {
                objectName: "verifiedSwitch"
                text: "Только проверенные анкеты"
                checked: root.filters.verified
                onToggled: root.filters.toggleVerified()
                iconName: "verified"
                iconColor: Theme.palette.verified
            }
            FilterSwitch {
                objectName: "interestsSwitch"
                text: "С общими интересами"
                checked: root.filters.commonInterests
                onToggled: root.filters.toggleCommonInterests()
                iconName: "interests"
                iconColor: Theme.palette.primaryText
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.leftMargin: Theme.units.spacingXl
                Layout.rightMargin: Theme.units.spacingXl
                Layout.topMargin: Theme.units.spacingS
                implicitHeight: 1
                color: Theme.palette.outlineVariant
            }
            Heading { text: "Параметры поиска" }
            SearchChoices {
                Layout.fillWidth: true
                Layout.leftMargin: Theme.units.spacingXl
                Layout.rightMargin: Theme.units.spacingXl
                settings: settings
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: Theme.units.spacingXl
                Layout.rightMargin: Theme.units.spacingXl
                spacing: Theme.units.spacingM
                TextButton {
                    objectName: "filtersReset"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    text: "Сбросить"
                    enabled: !settings.saving
                    onClicked: {
                        root.filters.reset();
                        root.close();
                    }
                }
                BrandButton {
                    objectName: "filtersApply"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    text: "Применить"
                    busy: settings.saving
                    enabled: !settings.saving
                    onClicked: settings.apply()
                }
            }
            Item { implicitHeight: Theme.units.spacingL }
        }
    }

    component Heading: Label {
        Layout.fillWidth: true
        Layout.leftMargin: Theme.units.spacingXl
        Layout.rightMargin: Theme.units.spacingXl
        Layout.topMargin: Theme.units.spacingS
        font.pixelSize: Theme.units.fontTitle
        font.weight: Theme.units.weightBold
        color: Theme.palette.onSurface
        readonly property int accessibleRole: Accessible.Heading
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    // A row that flips one quick filter: its mark, its text and a switch at the end.
    component FilterSwitch: RowLayout {
        id: row
        property string text
        property string iconName
        property color iconColor
        property bool checked
        signal toggled()
        Layout.fillWidth: true
        Layout.leftMargin: Theme.units.spacingXl
        Layout.rightMargin: Theme.units.spacingXl
        spacing: Theme.units.spacingM
        Item {
            implicitWidth: Theme.units.iconSmall
            implicitHeight: Theme.units.iconSmall
            Rectangle {
                visible: row.iconName.length === 0
                anchors.centerIn: parent
                width: Theme.units.dot
                height: Theme.units.dot
                radius: width / 2
                color: row.iconColor
            }
            Icon {
                visible: row.iconName.length > 0
                anchors.centerIn: parent
                name: row.iconName
                size: Theme.units.iconSmall
                color: row.iconColor
            }
        }
        Label {
            Layout.fillWidth: true
            text: row.text
            textFormat: Text.PlainText
            font.pixelSize: Theme.units.fontBody
            color: Theme.palette.onSurface
            TapHandler { onTapped: row.toggled() }
        }
        Switch {
            id: toggle
            objectName: row.objectName + "Control"
            checked: row.checked
            focusPolicy: Qt.StrongFocus
            padding: 0
            implicitWidth: Theme.units.switchWidth
            implicitHeight: Theme.units.switchHeight
            Accessible.name: row.text
            contentItem: Item {}
            indicator: Rectangle {
                implicitWidth: Theme.units.switchWidth
                implicitHeight: Theme.units.switchHeight
                radius: height / 2
                color: toggle.checked ? Theme.palette.primary : Theme.palette.surfaceVariant
                border.width: toggle.visualFocus ? Theme.units.focusWidth : 1
                border.color: toggle.visualFocus ? Theme.palette.onSurface
                            : toggle.checked ? Theme.palette.primary : Theme.palette.outline
                Rectangle {
                    x: toggle.checked ? parent.width - width - 4 : 4
                    anchors.verticalCenter: parent.verticalCenter
                    width: Theme.units.iconSmall
                    height: Theme.units.iconSmall
                    radius: width / 2
                    color: toggle.checked ? Theme.palette.onPrimary : Theme.palette.outline
                    Behavior on x { NumberAnimation { duration: Theme.units.durationFast } }
                }
            }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            onToggled: {
                // The notifier holds the state; the switch shows it.
                checked = Qt.binding(() => row.checked);
                row.toggled();
            }
        }
    }
}
