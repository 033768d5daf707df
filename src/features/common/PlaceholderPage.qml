import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora
import Velmora.Core
import Velmora.Widgets

// The page of a route whose screen is not in the client yet: its title, and a way back.
Page {
    id: placeholder

    required property ScreenContext context

    title: context.title
    background: Rectangle { color: Theme.palette.background }

    header: ToolBar {
        background: Rectangle { color: Theme.palette.background }
        topPadding: Theme.units.spacingM
        RowLayout {
            anchors.fill: parent
            ToolButton {
                visible: placeholder.context.closable
                text: "Назад"
                display: AbstractButton.IconOnly
                ToolTip.text: text
                ToolTip.visible: hovered
                Accessible.name: text
                contentItem: Icon { name: "arrow_back"; size: Theme.units.iconLarge; color: Theme.palette.onSurface }
                onClicked: placeholder.context.router.back()
            }
            Label {
                text: placeholder.title
                textFormat: Text.PlainText
                font.pixelSize: Theme.units.fontTitleLarge
                font.weight: Theme.units.weightBold
                color: Theme.palette.onSurface
                Layout.fillWidth: true
                Layout.leftMargin: placeholder.context.closable ? 0 : Theme.units.spacingL
            }
        }
    }
}
