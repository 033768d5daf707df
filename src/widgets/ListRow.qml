import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora.Core

// A row of a card: a leading icon, a title, a subtitle and a chevron at the end. Reached with
// Tab, run with Enter or Space; named by its title and subtitle.
ItemDelegate {
    id: row

    property string iconName
    property color iconColor: Theme.palette.onSurfaceVariant
    property string subtitle
    property int subtitleLines: 2
    property bool chevron: true

    Layout.fillWidth: true
    focusPolicy: Qt.StrongFocus
    leftPadding: Theme.units.spacingL
    rightPadding: Theme.units.spacingM
    topPadding: Theme.units.spacingM
    bottomPadding: Theme.units.spacingM
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.description: subtitle
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    HoverHandler { cursorShape: Qt.PointingHandCursor }

    background: Rectangle {
        color: row.down ? Qt.rgba(0.5, 0.5, 0.5, 0.16)
             : row.hovered ? Qt.rgba(0.5, 0.5, 0.5, 0.08) : "transparent"
        border.width: row.visualFocus ? 2 : 0
        border.color: Theme.palette.primary
        radius: Theme.units.radiusSmall
    }
    contentItem: RowLayout {
        spacing: Theme.units.spacingL
        Icon {
            name: row.iconName
            size: Theme.units.iconLarge
            color: row.iconColor
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.units.spacingXxs
            Label {
                Layout.fillWidth: true
                text: row.text
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: Theme.units.fontBodyLarge
                font.weight: Theme.units.weightMedium
                color: Theme.palette.onSurface
            }
            Label {
                Layout.fillWidth: true
                visible: row.subtitle.length > 0
                text: row.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: row.subtitleLines
                elide: Text.ElideRight
                font.pixelSize: Theme.units.fontLabel
                color: Theme.palette.onSurfaceVariant
            }
        }
        Icon {
            visible: row.chevron
            name: "chevron_right"
            size: Theme.units.iconLarge
            color: Theme.palette.onSurfaceVariant
        }
    }
}
