pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velmora
import Velmora.Core
import Velmora.Widgets

// Another person's full card in the full-height bottom sheet.
ModalSheet {
    id: root

    required property AppScope scope
    property userCard card

    function show(card: userCard): void {
        root.card = card;
        ask();
    }

    fullHeight: true

    ProfileDetails {
        objectName: "detailsView"
        anchors.fill: parent
        scope: root.scope
        card: root.card
        inSheet: true
        sheet: root
        onCloseSheetRequested: root.close()
    }
}
