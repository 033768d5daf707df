pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Core
import Velmora.Widgets

// A Material icon by its ligature name, e.g. "favorite" or "favorite_border".
Text {
    id: root

    property string name
    property real size: 24

    width: size
    height: size
    text: name
    textFormat: Text.PlainText
    color: Theme.palette.onSurface
    font.family: IconFont.family
    font.pixelSize: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    // Decoration: the control around it carries the accessible name.
    Accessible.ignored: true
}
