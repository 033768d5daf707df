import QtQuick
import QtQuick.Controls
import Velmora.Core

// A text area's hint that wraps onto more lines where the style's own would be cut short;
// shown while the area is empty. The area keeps no placeholder of its own.
Label {
    id: root

    required property TextArea area

    parent: area
    x: area.leftPadding
    y: area.topPadding
    width: area.width - area.leftPadding - area.rightPadding
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    font: area.font
    color: Theme.palette.onSurfaceVariant
    visible: area.length === 0 && area.preeditText.length === 0
    Accessible.ignored: true
}
