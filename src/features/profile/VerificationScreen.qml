pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora
import Velmora.Core
import Velmora.Widgets
import Velmora.features.common

// "Верификация": where the user's selfie review stands, how it works, and — while a new
// selfie may go — the ways to send one.
Page {
    id: screen

    required property ScreenContext context

    readonly property int columnWidth: 560
    readonly property int badgeSize: 56
    readonly property int stepBadgeSize: 28
    readonly property color accent: Theme.palette.brand
    readonly property color secondaryAccent: Theme.palette.secondary
    readonly property color statusColor: controller.kind === "verified" ? accent
                                       : controller.kind === "pending" ? secondaryAccent
                                       : controller.kind === "rejected" ? Theme.palette.error
                                       : Theme.palette.onSurfaceVariant

    title: context.title
    background: Rectangle { color: Theme.palette.background }

    VerificationController {
        id: controller
        objectName: "controller"
        actions: screen.context.scope.profile
        onToast: (message, error) => Toasts.showFor(screen, message, error)
    }
    // Current when shown, and read again every half minute while a review is pending.
    FreshWhenShown {
        holders: [controller.state]
        shown: screen.visible
        every: 30000
        repeatWhile: controller.kind === "pending"
    }

    // The review may have ended meanwhile: read it again.
    Shortcut {
        sequences: ["F5", "Ctrl+R"]
        enabled: screen.visible
        onActivated: controller.refresh()
    }

    header: TitleBar {
        title: screen.title
        showBack: screen.context.closable
        onBack: screen.context.router.back()
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: !!controller.state && controller.state.loading && !controller.state.hasValue
        running: visible
    }
    ErrorState {
        objectName: "verificationError"
        anchors.fill: parent
        visible: !!controller.state && controller.state.hasError && !controller.state.loading
        message: controller.state ? controller.state.errorMessage : ""
        onRetry: controller.retry()
    }

    Flickable {
        id: flick
        anchors.fill: parent
        // Never under the error view: a failed reading shows only that, with its retry.
        visible: !!controller.state && controller.state.hasValue && !controller.state.loading
                 && !controller.state.hasError
        contentHeight: column.implicitHeight + Theme.units.spacingXxl
        boundsBehavior: Flickable.DragOverBounds
        ScrollBar.vertical: ScrollBar {}
        onDragEnded: if (verticalOvershoot < -64) controller.refresh()

        ColumnLayout {
            id: column
            x: (flick.width - width) / 2
            y: Theme.units.spacingS
            width: Math.min(screen.columnWidth, flick.width - 2 * Theme.units.spacingL)
            spacing: Theme.units.spacingM

            Card {
                objectName: "statusCard"
                Layout.fillWidth: true
                Accessible.role: Accessible.StaticText
                Accessible.name: controller.title + ". " + controller.text
                RowLayout {
                    Layout.fillWidth: true
                    Layout.margins: Theme.units.spacingL
                    spacing: Theme.units.spacingL
                    Rectangle {
                        Layout.alignment: Qt.AlignTop
                        implicitWidth: screen.badgeSize
                        implicitHeight: screen.badgeSize
                        radius: width / 2
                        color: Theme.alpha(screen.statusColor, 0.12)
                        Icon {
                            anchors.centerIn: parent
                            name: controller.kind === "verified" ? "verified"
                                : controller.kind === "pending" ? "hourglass_empty"
                                : controller.kind === "rejected" ? "error_outline" : "verified_user"
                            size: Theme.units.iconXLarge
                            color: screen.statusColor
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: Theme.units.spacingXs
                        Label {
                            objectName: "statusTitle"
                            Layout.fillWidth: true
                            text: controller.title
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: Theme.units.fontTitle
                            font.weight: Theme.units.weightBold
                            color: Theme.palette.onSurface
                        }
                        Label {
                            objectName: "statusText"
                            Layout.fillWidth: true
                            text: controller.text
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: Theme.units.fontLabel
                            color: Theme.palette.onSurfaceVariant
                        }
                    }
                }
            }

            Label {
                Layout.topMargin: Theme.units.spacingS
                text: "Как это работает"
                textFormat: Text.PlainText
                font.pixelSize: Theme.units.fontBodyLarge
                font.weight: Theme.units.weightBold
                color: Theme.palette.onSurface
                readonly property int accessibleRole: Accessible.Heading
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Repeater {
                model: [
                    "Сделайте селфи — лицо должно быть хорошо видно.",
                    "Мы сверим его с фотографиями анкеты.",
                    "На анкете появится синяя галочка. Её видно всем в колоде, и такие анкеты чаще лайкают."
                ]
                delegate: RowLayout {
                    id: step
                    required property string modelData
                    required property int index
                    Layout.fillWidth: true
                    spacing: Theme.units.spacingM
                    Accessible.role: Accessible.StaticText
                    Accessible.name: (index + 1) + ". " + modelData
                    Rectangle {
                        Layout.alignment: Qt.AlignTop
                        implicitWidth: screen.stepBadgeSize
                        implicitHeight: screen.stepBadgeSize
                        radius: width / 2
                        color: Theme.alpha(screen.accent, 0.12)
                        Label {
                            anchors.centerIn: parent
                            text: step.index + 1
                            textFormat: Text.PlainText
                            font.pixelSize: Theme.units.fontLabel
                            font.weight: Theme.units.weightBold
                            color: Theme.palette.primaryText
                        }
                    }
                    Label {
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignVCenter
                        text: step.modelData
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: Theme.units.fontBody
                        color: Theme.palette.onSurface
                    }
                }
            }

            Item { implicitHeight: Theme.units.spacingS; visible: controller.canSubmit }
            BrandButton {
                objectName: "submitSelfie"
                Layout.fillWidth: true
                visible: controller.canSubmit
                text: controller.submitLabel
                iconName: "photo_camera"
                busy: controller.busy
                onClicked: controller.submit("camera")
            }
            OutlinedButton {
                objectName: "submitFromGallery"
                Layout.fillWidth: true
                visible: controller.canSubmit
                enabled: !controller.busy
                text: "Выбрать из галереи"
                iconName: "photo_library"
                onClicked: controller.submit("gallery")
            }
        }
    }
}
