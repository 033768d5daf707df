pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora
import Velmora.Core
import Velmora.Widgets

// "Это взаимно!": the match just made, ready-made first lines, and a first message sent at once.
// Only its own buttons (and Escape) close it, never a click outside. `finished` tells the
// awaiting caller it is gone.
Popup {
    id: root

    required property AppScope scope
    property userCard card
    readonly property real matchupId: controller.matchupId
    // Its own question, or the one given by whoever builds it on first use (LazyModal).
    property ModalRequest request: ModalRequest {}

    readonly property int photoSize: 132
    readonly property int margin: 24
    readonly property int cardRadius: 24
    readonly property color buttonText: Theme.palette.brandStrong
    readonly property int maxLines: 3

    signal finished()

    function show(card: userCard, matchupId: real): void {
        root.card = card;
        controller.matchupId = matchupId;
        controller.text = "";
        request.open();
    }

    Component.onCompleted: request.view = root
    Connections {
        target: root.request
        function onFinished(): void {
            root.finished();
        }
    }
    ProfileDetailsController {
        id: person
        card: root.card
    }
    MatchDialogController {
        id: controller
        actions: root.scope ? root.scope.people : null
        options: root.scope ? root.scope.options : null
        onSent: (matchupId) => {
            root.close();
            root.scope.router.open("/chat/" + matchupId);
        }
        onFailed: (message) => Toasts.show(message, true)
    }

    parent: Overlay.overlay
    modal: true
    Overlay.modal: Rectangle { color: Theme.palette.scrim }
    focus: true
    closePolicy: controller.sending ? Popup.NoAutoClose : Popup.CloseOnEscape
    anchors.centerIn: parent
    width: Math.min(Theme.units.contentWidth, parent ? parent.width - 2 * margin : Theme.units.contentWidth)
    height: Math.min(body.implicitHeight + 2 * Theme.units.spacingXl, parent ? parent.height - 2 * margin : body.implicitHeight)
    padding: 0
    font.capitalization: Font.MixedCase
    onOpened: field.forceActiveFocus(Qt.PopupFocusReason)

    // The brand gradient, top-left to bottom-right.
    background: BrandFill {
        radius: root.cardRadius
    }

    Flickable {
        anchors.fill: parent
        contentHeight: body.implicitHeight + 2 * Theme.units.spacingXl
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: body
            x: Theme.units.spacingXl
            y: Theme.units.spacingXl
            width: parent.width - 2 * Theme.units.spacingXl
            spacing: Theme.units.spacingL

            Label {
                Layout.fillWidth: true
                text: "Это взаимно!"
                horizontalAlignment: Text.AlignHCenter
                color: Theme.palette.onPhoto
                font.pixelSize: Theme.units.fontDisplay
                font.weight: Font.Black
                readonly property int accessibleRole: Accessible.Heading
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Label {
                objectName: "matchSubtitle"
                Layout.fillWidth: true
                Layout.topMargin: -Theme.units.spacingS
                text: "Вы понравились друг другу с " + person.name
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: Theme.palette.onPhotoMuted
                font.pixelSize: Theme.units.fontBody
            }
            RemotePhoto {
                objectName: "matchPhoto"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: root.photoSize
                Layout.preferredHeight: root.photoSize
                radius: root.photoSize / 2
                url: person.primaryPhotoUrl
                borderWidth: Theme.units.focusGap
                borderColor: Theme.palette.onPhoto
            }
            Flow {
                id: icebreakers
                objectName: "icebreakers"
                visible: controller.icebreakers.length > 0
                Layout.fillWidth: true
                spacing: Theme.units.spacingS
                // Each row centred, as the rest of the dialog: the flow lays out from the
                // start, then every row moves by half of what it leaves free.
                onPositioningComplete: {
                    const rows = {};
                    for (let i = 0; i < children.length; ++i) {
                        const child = children[i];
                        if (!child.visible || child.width <= 0)
                            continue;
                        const row = rows[child.y] || (rows[child.y] = []);
                        row.push(child);
                    }
                    for (const y in rows) {
                        const row = rows[y];
                        const last = row[row.length - 1];
                        const shift = Math.max(0, (width - (last.x + last.width - row[0].x)) / 2);
                        const delta = shift - row[0].x;
                        for (const child of row)
                            child.x += delta;
                    }
                }
                Repeater {
                    model: controller.icebreakers
                    delegate: Button {
                        id: chip
                        required property string modelData
                        text: modelData
                        enabled: !controller.sending
                        flat: true
                        // As tall as the chip drawn: the style's insets would leave a gap
                        // above and below each one.
                        topInset: 0
                        bottomInset: 0
                        topPadding: 0
                        bottomPadding: 0
                        focusPolicy: Qt.StrongFocus
                        Accessible.name: text
                        HoverHandler { cursorShape: Qt.PointingHandCursor }
                        contentItem: Label {
                            text: chip.text
                            textFormat: Text.PlainText
                            color: Theme.palette.onPhoto
                            font.pixelSize: Theme.units.fontLabel
                            verticalAlignment: Text.AlignVCenter
                            elide: Text.ElideRight
                        }
                        background: Rectangle {
                            implicitHeight: Theme.units.spacingXxl
                            radius: height / 2
                            color: chip.hovered ? Theme.palette.glassOnPhotoHover : Theme.palette.glassOnPhoto
                            border.width: chip.visualFocus ? Theme.units.focusWidth : 0
                            border.color: Theme.palette.onPhoto
                        }
                        onClicked: controller.text = modelData
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                    }
                }
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: Math.min(field.implicitHeight, field.topPadding + field.bottomPadding + root.maxLines * metrics.lineSpacing)
                radius: Theme.units.radiusField
                color: Theme.palette.glassOnPhoto
                border.width: field.activeFocus ? Theme.units.focusWidth : 0
                border.color: Theme.alpha(Theme.palette.onPhoto, 0.6)

                FontMetrics { id: metrics; font: field.font }
                Flickable {
                    anchors.fill: parent
                    anchors.rightMargin: sendButton.width + Theme.units.spacingXs
                    contentHeight: field.implicitHeight
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    TextArea.flickable: TextArea {
                        id: field
                        TextEditMenu { }
                        objectName: "matchField"
                        // Tab moves on to the next control, as from any field; Ctrl+Tab types a tab.
                        Keys.onTabPressed: (event) => {
                            if (event.modifiers & Qt.ControlModifier)
                                field.insert(field.cursorPosition, "\t");
                            else
                                field.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason);
                        }
                        Keys.onBacktabPressed: field.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                        text: controller.text
                        placeholderText: "Напишите первым…"
                        placeholderTextColor: Theme.palette.onPhotoMuted
                        color: Theme.palette.onPhoto
                        wrapMode: TextEdit.Wrap
                        font.pixelSize: Theme.units.fontBody + 1
                        leftPadding: Theme.units.spacingM
                        topPadding: Theme.units.spacingM
                        bottomPadding: Theme.units.spacingM
                        background: null
                        readOnly: controller.sending
                        Accessible.name: placeholderText
                        onTextChanged: {
                            // Further input is not taken past the limit.
                            if (text !== controller.text) {
                                const position = cursorPosition;
                                controller.text = text;
                                if (text !== controller.text) {
                                    text = controller.text;
                                    cursorPosition = Math.min(position, length);
                                }
                            }
                        }
                        // Enter sends; Shift+Enter breaks the line.
                        Keys.onPressed: (event) => {
                            if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                                    && !(event.modifiers & Qt.ShiftModifier)) {
                                controller.send();
                                event.accepted = true;
                            } else {
                                event.accepted = false;
                            }
                        }
                    }
                }
                ToolButton {
                    id: sendButton
                    objectName: "matchSend"
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    text: "Отправить"
                    display: AbstractButton.IconOnly
                    enabled: controller.canSend
                    ToolTip.text: text
                    ToolTip.visible: hovered
                    Accessible.name: text
                    contentItem: Item {
                        implicitWidth: Theme.units.iconLarge
                        implicitHeight: Theme.units.iconLarge
                        Icon {
                            anchors.centerIn: parent
                            visible: !controller.sending
                            name: "send"
                            size: Theme.units.iconLarge
                            color: Theme.palette.onPhoto
                            opacity: sendButton.enabled ? 1 : 0.5
                        }
                        BusyIndicator {
                            anchors.centerIn: parent
                            visible: controller.sending
                            running: visible
                            width: Theme.units.iconSmall
                            height: Theme.units.iconSmall
                        }
                    }
                    onClicked: controller.send()
                }
            }
            Button {
                id: openChat
                objectName: "matchOpenChat"
                Layout.fillWidth: true
                text: "Открыть переписку"
                enabled: !controller.sending
                focusPolicy: Qt.StrongFocus
                Accessible.name: text
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                contentItem: Label {
                    text: openChat.text
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: root.buttonText
                    font.pixelSize: Theme.units.fontBodyLarge
                    font.weight: Theme.units.weightBold
                }
                background: Rectangle {
                    implicitHeight: Theme.units.buttonHeight
                    radius: Theme.units.radiusButton
                    color: Theme.palette.onPhoto
                    opacity: openChat.enabled ? 1 : 0.6
                    border.width: openChat.visualFocus ? Theme.units.focusWidth : 0
                    border.color: root.buttonText
                }
                onClicked: {
                    const id = controller.matchupId;
                    root.close();
                    root.scope.router.open("/chat/" + id);
                }
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
            }
            Button {
                id: keepGoing
                objectName: "matchContinue"
                Layout.alignment: Qt.AlignHCenter
                text: "Продолжить знакомства"
                enabled: !controller.sending
                flat: true
                focusPolicy: Qt.StrongFocus
                Accessible.name: text
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                contentItem: Label {
                    text: keepGoing.text
                    textFormat: Text.PlainText
                    color: Theme.palette.onPhoto
                    opacity: keepGoing.enabled ? 1 : 0.6
                    font.pixelSize: Theme.units.fontBody
                    font.weight: Theme.units.weightSemiBold
                    font.underline: keepGoing.visualFocus
                }
                background: Item {}
                onClicked: root.close()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
            }
        }
    }
}
