pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora.Core
import Velmora.Widgets

// A text area of a few lines with a character counter under it. The limit counts the characters
// a reader sees, so an emoji is one and is never cut in half.
ColumnLayout {
    id: root

    property int maxLength: 500
    property int lines: 4
    property alias text: area.text
    property string placeholderText
    property string accessibleName
    // The object names of the text area and the counter, for tests.
    property string areaName
    property string counterName
    readonly property alias area: area
    readonly property int characters: TextLimit.count(area.text)

    spacing: Theme.units.spacingXs

    ScrollView {
        Layout.fillWidth: true
        Layout.preferredHeight: metrics.lineSpacing * root.lines + area.topPadding + area.bottomPadding
        TextArea {
            id: area
            TextEditMenu { }
            objectName: root.areaName
            // Tab moves on to the next control, as from any field; Ctrl+Tab types a tab.
            Keys.onTabPressed: (event) => {
                if (event.modifiers & Qt.ControlModifier)
                    area.insert(area.cursorPosition, "\t");
                else
                    area.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason);
            }
            Keys.onBacktabPressed: area.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
            wrapMode: TextEdit.Wrap
            Accessible.name: root.accessibleName
            font.pixelSize: Theme.units.fontBodyLarge
            color: Theme.palette.onSurface
            padding: Theme.units.spacingM
            WrappedPlaceholder { area: area; text: root.placeholderText }
            background: Rectangle {
                radius: Theme.units.radiusField
                color: Theme.palette.fieldFill
                border.width: area.activeFocus ? Theme.units.focusWidth : 1
                border.color: area.activeFocus ? Theme.palette.primary : Theme.palette.outlineVariant
            }
            onTextChanged: {
                if (TextLimit.count(text) > root.maxLength) {
                    const position = cursorPosition;
                    text = TextLimit.cut(text, root.maxLength);
                    cursorPosition = Math.min(position, length);
                }
            }
        }
    }
    FontMetrics { id: metrics; font: area.font }
    Label {
        objectName: root.counterName
        Layout.alignment: Qt.AlignRight
        text: root.characters + " / " + root.maxLength
        textFormat: Text.PlainText
        font.pixelSize: Theme.units.fontCaption
        color: Theme.palette.onSurfaceVariant
    }
}
