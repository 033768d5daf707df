pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora.Core

// A screen's top bar: an optional back button, the title at the start in the large bold
// style, and the screen's own buttons at the end (its children).
ToolBar {
    id: bar

    property string title
    property bool showBack: false
    default property alias actions: trailing.data

    signal back()

    background: Rectangle { color: Theme.palette.background }
    topPadding: Theme.units.spacingS
    bottomPadding: Theme.units.spacingXs

    RowLayout {
        anchors.fill: parent
        spacing: 0
        ToolButton {
            objectName: "backButton"
            visible: bar.showBack
            text: "Назад"
            display: AbstractButton.IconOnly
            ToolTip.text: text
            ToolTip.visible: hovered
            ToolTip.delay: 500
            Accessible.name: text
            contentItem: Icon { name: "arrow_back"; size: Theme.units.iconLarge; color: Theme.palette.onSurface }
            onClicked: bar.back()
        }
        Label {
            Layout.fillWidth: true
            leftPadding: bar.showBack ? Theme.units.spacingXs : Theme.units.spacingL
            text: bar.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: Theme.units.fontTitleLarge
            font.weight: Theme.units.weightBold
            color: Theme.palette.onSurface
            readonly property int accessibleRole: Accessible.Heading
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Row {
            id: trailing
            Layout.rightMargin: Theme.units.spacingS
            spacing: Theme.units.spacingXs
        }
    }
}
