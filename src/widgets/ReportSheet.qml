pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora.Core
import Velmora.Widgets

// The bottom sheet that asks why a profile is reported. The answer is {reason, description};
// the description is trimmed and left out when empty; dismissing gives nothing. `options` is
// the holder of the service's options (its value has `reportReasons`); it may still be
// loading or have failed.
ModalSheet {
    id: root

    property var options: null
    readonly property int maxDescription: 500
    readonly property bool _loading: !options || options.loading
    readonly property bool _failed: !!options && !options.loading && options.hasError
    readonly property var _reasons: options && options.data ? options.data.reportReasons : []

    function _choose(value: string): void {
        const trimmed = description.text.trim();
        const result = { reason: value };
        if (trimmed.length > 0)
            result.description = trimmed;
        answer(result);
    }

    // Every report starts empty.
    onAboutToShow: description.text = ""
    onClosed: description.text = ""

    // The sheet's one item: the popup sizes itself to it.
    Item {
        implicitWidth: 480
        implicitHeight: root._loading ? spinner.height + 80
                      : root._failed ? errorState.implicitHeight + 40
                      : list.contentHeight + 16

        BusyIndicator {
            id: spinner
            anchors.centerIn: parent
            visible: root._loading
            running: visible
        }

        ErrorState {
            id: errorState
            anchors.fill: parent
            anchors.margins: 20
            visible: !root._loading && root._failed
            message: root.options ? root.options.errorMessage : ""
            onRetry: root.options.retry()
        }

        Flickable {
            id: list
            anchors.fill: parent
            anchors.topMargin: 8
            anchors.bottomMargin: 8
            visible: !root._loading && !root._failed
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
                    color: Theme.palette.outlineVariant
                }
                Label {
                    Layout.fillWidth: true
                    Layout.topMargin: 16
                    Layout.bottomMargin: 8
                    text: "Что не так с анкетой?"
                    font.pixelSize: Theme.units.fontTitle
                    font.weight: Theme.units.weightBold
                    color: Theme.palette.onSurface
                    horizontalAlignment: Text.AlignHCenter
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Repeater {
                    model: root._reasons
                    delegate: ItemDelegate {
                        id: reason
                        required property var modelData
                        objectName: "reportReason_" + modelData.value
                        Layout.fillWidth: true
                        text: modelData.label
                        leftPadding: 24
                        rightPadding: 24
                        // The labels come from the service: drawn as plain text, never markup.
                        contentItem: Label {
                            text: reason.text
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            verticalAlignment: Text.AlignVCenter
                            font.pixelSize: Theme.units.fontBody
                            color: Theme.palette.onSurface
                        }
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
                    font.pixelSize: Theme.units.fontLabel
                    color: Theme.palette.onSurfaceVariant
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
                    radius: Theme.units.radiusField
                    color: Theme.palette.fieldFill
                    border.width: description.activeFocus ? 2 : 1
                    border.color: description.activeFocus ? Theme.palette.primary
                                                          : Theme.palette.outlineVariant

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
                            TextEditMenu { }
                            objectName: "reportDescription"
                            placeholderText: "Опишите, что случилось — так нам проще разобраться"
                            wrapMode: TextEdit.Wrap
                            font.pixelSize: Theme.units.fontBody + 1
                            leftPadding: 12
                            rightPadding: 12
                            topPadding: 10
                            bottomPadding: 10
                            color: Theme.palette.onSurface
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
                    textFormat: Text.PlainText
                    font.pixelSize: Theme.units.fontCaption
                    color: Theme.palette.onSurfaceVariant
                    Accessible.name: "Символов: " + text
                }
            }
        }
    }
}
