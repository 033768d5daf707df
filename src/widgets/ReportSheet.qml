import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora
import Velmora.Widgets

// The bottom sheet that asks why a profile is reported. `finished` gives null when the sheet
// was dismissed, else {reason, description}; the description is trimmed and left out when
// empty. The options come from the scope and may still be loading or have failed.
Popup {
    id: root

    signal finished(var result)

    readonly property int maxDescription: 500
    readonly property alias options: reportOptions
    readonly property var _palette: Scope.theme.palette
    property var _reason: null

    function ask() {
        _reason = null;
        description.text = "";
        // The options are read only once a report is asked for.
        reportOptions.scope = Scope;
        open();
    }
    function _choose(value) {
        _reason = value;
        close();
    }

    parent: Overlay.overlay
    x: 0
    y: parent ? parent.height - height : 0
    width: parent ? parent.width : 480
    height: Math.min(implicitHeight, parent ? parent.height : implicitHeight)
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    onClosed: {
        const trimmed = description.text.trim();
        description.text = "";
        if (_reason === null) {
            finished(null);
            return;
        }
        const result = { reason: _reason };
        if (trimmed.length > 0)
            result.description = trimmed;
        _reason = null;
        finished(result);
    }

    ReportOptions {
        id: reportOptions
    }

    background: Rectangle {
        color: root._palette.surface
        radius: 28
        // Square off the bottom corners: the sheet sits on the window's edge.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }
    }

    enter: Transition {
        NumberAnimation { property: "y"; from: root.parent ? root.parent.height : 0; duration: 200; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "y"; to: root.parent ? root.parent.height : 0; duration: 150; easing.type: Easing.InCubic }
    }

    contentItem: Item {
        implicitWidth: 480
        implicitHeight: reportOptions.loading ? spinner.height + 80
                      : reportOptions.hasError ? errorState.implicitHeight + 40
                      : list.contentHeight + 16

        BusyIndicator {
            id: spinner
            anchors.centerIn: parent
            visible: reportOptions.loading
            running: visible
        }

        ErrorState {
            id: errorState
            anchors.fill: parent
            anchors.margins: 20
            visible: !reportOptions.loading && reportOptions.hasError
            message: reportOptions.errorMessage
            onRetry: reportOptions.retry()
        }

        Flickable {
            id: list
            anchors.fill: parent
            anchors.topMargin: 8
            anchors.bottomMargin: 8
            visible: !reportOptions.loading && !reportOptions.hasError
            contentHeight: column.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: column
                width: list.width
                spacing: 0

                // Drag handle, as on any bottom sheet.
                Rectangle {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 8
                    implicitWidth: 32
                    implicitHeight: 4
                    radius: 2
                    color: root._palette.outlineVariant
                }
                Label {
                    Layout.fillWidth: true
                    Layout.topMargin: 16
                    Layout.bottomMargin: 8
                    text: "Что не так с анкетой?"
                    font.pixelSize: 18
                    font.bold: true
                    color: root._palette.onSurface
                    horizontalAlignment: Text.AlignHCenter
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Repeater {
                    model: reportOptions.reasons
                    delegate: ItemDelegate {
                        required property var modelData
                        objectName: "reportReason_" + modelData.value
                        Layout.fillWidth: true
                        text: modelData.label
                        leftPadding: 24
                        rightPadding: 24
                        // Reachable with Tab, chosen with Enter or Space.
                        focusPolicy: Qt.StrongFocus
                        Accessible.name: text
                        onClicked: root._choose(modelData.value)
                        Keys.onReturnPressed: root._choose(modelData.value)
                        Keys.onEnterPressed: root._choose(modelData.value)
                    }
                }

                Label {
                    Layout.fillWidth: true
                    Layout.leftMargin: 24
                    Layout.rightMargin: 24
                    Layout.topMargin: 12
                    text: "Что произошло (необязательно)"
                    font.pixelSize: 13
                    color: root._palette.onSurfaceVariant
                }
                Rectangle {
                    Layout.fillWidth: true
                    Layout.leftMargin: 24
                    Layout.rightMargin: 24
                    Layout.topMargin: 6
                    // Grows with the text up to three lines, then scrolls.
                    implicitHeight: Math.min(description.implicitHeight,
                                             description.topPadding + description.bottomPadding
                                             + 3 * fontMetrics.lineSpacing) + 2
                    radius: 14
                    color: root._palette.fieldFill
                    border.width: description.activeFocus ? 2 : 1
                    border.color: description.activeFocus ? root._palette.primary
                                                          : root._palette.outlineVariant

                    FontMetrics {
                        id: fontMetrics
                        font: description.font
                    }
                    Flickable {
                        id: descriptionFlick
                        anchors.fill: parent
                        anchors.margins: 1
                        contentHeight: description.implicitHeight
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        TextArea.flickable: TextArea {
                            id: description
                            objectName: "reportDescription"
                            placeholderText: "Опишите, что случилось — так нам проще разобраться"
                            wrapMode: TextEdit.Wrap
                            font.pixelSize: 15
                            leftPadding: 12
                            rightPadding: 12
                            topPadding: 10
                            bottomPadding: 10
                            color: root._palette.onSurface
                            background: null
                            Accessible.name: "Что произошло (необязательно)"
                            Accessible.description: placeholderText
                            // Tab moves on, as in every other field, instead of typing a tab.
                            Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                            Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                            // Typing and pasting stop at the limit.
                            onTextChanged: {
                                if (length > root.maxDescription) {
                                    const position = Math.min(cursorPosition, root.maxDescription);
                                    text = text.substring(0, root.maxDescription);
                                    cursorPosition = position;
                                }
                            }
                        }
                    }
                }
                Label {
                    Layout.fillWidth: true
                    Layout.rightMargin: 24
                    Layout.topMargin: 4
                    Layout.bottomMargin: 16
                    horizontalAlignment: Text.AlignRight
                    text: description.length + "/" + root.maxDescription
                    font.pixelSize: 12
                    color: root._palette.onSurfaceVariant
                    Accessible.name: "Символов: " + text
                }
            }
        }
    }
}
