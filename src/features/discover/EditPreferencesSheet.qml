pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora
import Velmora.Core
import Velmora.Widgets

// "Кого показывать": the search settings, given back to the caller to save (the sheet itself
// sends nothing). The answer is a map of the four profile keys.
ModalSheet {
    id: root

    required property AppScope scope

    onAboutToShow: settings.restart()

    SearchSettings {
        id: settings
        objectName: "preferencesSettings"
        actions: root.scope.deck
    }

    contentHeight: column.implicitHeight

    ColumnLayout {
        id: column
        width: root.availableWidth
        spacing: Theme.units.spacingM

        Item { implicitHeight: Theme.units.spacingS }
        Label {
            Layout.fillWidth: true
            Layout.leftMargin: Theme.units.spacingXl
            text: "Кого показывать"
            font.pixelSize: Theme.units.fontTitle
            font.weight: Theme.units.weightBold
            color: Theme.palette.onSurface
            readonly property int accessibleRole: Accessible.Heading
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        SearchChoices {
            Layout.fillWidth: true
            Layout.leftMargin: Theme.units.spacingXl
            Layout.rightMargin: Theme.units.spacingXl
            settings: settings
        }
        BrandButton {
            objectName: "preferencesSave"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.units.spacingXl
            Layout.rightMargin: Theme.units.spacingXl
            text: "Сохранить"
            onClicked: root.answer(settings.values())
        }
        Item { implicitHeight: Theme.units.spacingL }
    }
}
