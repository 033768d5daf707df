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

    // Its name also while the reasons load or fail (the heading shows with the form).
    title: "Что не так с анкетой?"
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
        implicitWidth: Theme.units.sheetWidth
        implicitHeight: root._loading ? spinner.height + 2 * Theme.units.spacingXxl + Theme.units.spacingL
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
            anchors.margins: Theme.units.spacingXl
            visible: !root._loading && root._failed
            message: root.options ? root.options.errorMessage : ""
            onRetry: root.options.retry()
        }

        Flickable {
            id: list
            anchors.fill: parent
            anchors.topMargin: Theme.units.spacingS
            anchors.bottomMargin: Theme.units.spacingS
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
                    Layout.topMargin: Theme.units.spacingS
                    implicitWidth: Theme.units.spacingXxl
                    implicitHeight: Theme.units.spacingXs
                    radius: height / 2
                    color: Theme.palette.outlineVariant
                }
                Label {
                    Layout.fillWidth: true
                    Layout.topMargin: Theme.units.spacingL
                    Layout.bottomMargin: Theme.units.spacingS
                    text: "Что не так с анкетой?"
                    font.pixelSize: Theme.units.fontTitle
                    font.weight: Theme.units.weightBold
                    color: Theme.palette.onSurface
                    horizontalAlignment: Text.AlignHCenter
                    readonly property int accessibleRole: Accessible.Heading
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
                        leftPadding: Theme.units.spacingXl
                        rightPadding: Theme.units.spacingXl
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
                    Layout.leftMargin: Theme.units.spacingXl
                    Layout.rightMargin: Theme.units.spacingXl
                    Layout.topMargin: Theme.units.spacingM
                    text: "Что произошло (необязательно)"
                    font.pixelSize: Theme.units.fontLabel
                    color: Theme.palette.onSurfaceVariant
                }
                Rectangle {
                    Layout.fillWidth: true
                    Layout.leftMargin: Theme.units.spacingXl
                    Layout.rightMargin: Theme.units.spacingXl
                    Layout.topMargin: Theme.units.spacingXs + Theme.units.spacingXxs
                    // Grows with the text up to three lines, then scrolls.
                    implicitHeight: Math.min(Math.max(description.implicitHeight,
                                                      descriptionHint.implicitHeight
                                                      + description.topPadding + description.bottomPadding),
                                             description.topPadding + description.bottomPadding
                                             + 3 * fontMetrics.lineSpacing) + 2
                    radius: Theme.units.radiusField
                    color: Theme.palette.fieldFill
                    border.width: description.activeFocus ? Theme.units.focusWidth : 1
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
                        contentHeight: Math.max(description.implicitHeight,
                                                descriptionHint.implicitHeight + description.topPadding
                                                + description.bottomPadding)
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        TextArea.flickable: TextArea {
                            id: description
                            TextEditMenu { }
                            objectName: "reportDescription"
                            // Tab moves on to the next control, as from any field; Ctrl+Tab types a tab.
                            Keys.onTabPressed: (event) => {
                                if (event.modifiers & Qt.ControlModifier)
                                    description.insert(description.cursorPosition, "\t");
                                else
                                    description.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason);
                            }
                            Keys.onBacktabPressed: description.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                            wrapMode: TextEdit.Wrap
                            font.pixelSize: Theme.units.fontBody + 1
                            leftPadding: Theme.units.spacingM
                            rightPadding: Theme.units.spacingM
                            topPadding: Theme.units.spacingM
                            bottomPadding: Theme.units.spacingM
                            color: Theme.palette.onSurface
                            background: null
                            Accessible.name: "Что произошло (необязательно)"
                            Accessible.description: descriptionHint.text
                            WrappedPlaceholder {
                                id: descriptionHint
                                area: description
                                text: "Опишите, что случилось — так нам проще разобраться"
                            }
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
                    Layout.rightMargin: Theme.units.spacingXl
                    Layout.topMargin: Theme.units.spacingXs
                    Layout.bottomMargin: Theme.units.spacingL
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
