pragma ComponentBehavior: Bound

import QtQuick
import Velmora
import Velmora.Core
import Velmora.Widgets

// The deck's cards as the controller's swipe state says: the next card growing underneath, the
// top card under the pointer with its glow and stamps, the card flying away above. The card box
// is 3 : 4, at most 420 px wide, centred.
Item {
    id: root

    required property DiscoverController controller
    readonly property SwipeGesture gesture: controller.gesture
    property bool showDetails: true

    readonly property int maxCardWidth: 420
    readonly property color likeColor: Theme.palette.like
    readonly property color superColor: Theme.palette.superLike
    readonly property real edgeInset: 20
    readonly property real superLift: 90
    // A transparent margin around a moving card's texture: drawn turned, the card's straight
    // edges are smoothed by the texture's own filtering (its corners are cut already), with no
    // shader pass of their own.
    readonly property int layerMargin: 2
    // While the top card is away from its place, the cards are drawn once into textures and
    // moved as such: a frame then draws two quads instead of every photo, fade, chip and line of
    // text again.
    // The software renderer runs no shaders: there the cards are always drawn as they are (as
    // they are everywhere with this off: a test compares the two).
    property bool layersWork: GraphicsInfo.api !== GraphicsInfo.Software
                              && GraphicsInfo.api !== GraphicsInfo.Unknown
    readonly property bool awayFromPlace: top.x !== 0 || top.y !== 0 || top.rotation !== 0
    readonly property bool moving: (awayFromPlace || warming) && layersWork
    // Whether a card moves (dragged, snapping back or flying off): the screen around the cards
    // is still meanwhile and can be drawn more cheaply.
    readonly property bool inMotion: awayFromPlace || gesture.flying || warming
    // A rasteriser builds its programs for this way of drawing when it is first used: on a
    // software one, some tenths of a second of stutter at the first drag. The deck is drawn so
    // once, at rest, where it looks the same, when its first photo has come.
    property bool warming: false
    property bool warmed: false

    signal detailsRequested()
    signal reportRequested()
    signal blockRequested()

    Timer {
        running: root.layersWork && !root.warmed && topPerson.photoShown
                 && root.controller.view === DiscoverController.Cards
        interval: 300
        onTriggered: {
            root.warmed = true;
            root.warming = true;
            warmingDone.start();
        }
    }
    Timer {
        id: warmingDone
        interval: 100
        onTriggered: root.warming = false
    }

    Item {
        id: box
        objectName: "cardBox"
        width: Math.max(0, Math.min(root.maxCardWidth, root.width, root.height * 3 / 4))
        height: width * 4 / 3
        anchors.centerIn: parent

        // The next cards' photos, decoded at the card's size ahead of time: the same request
        // the card's own photo makes, so it comes from the cache.
        Repeater {
            model: root.controller.aheadPhotos
            delegate: Image {
                required property string modelData
                width: box.width
                height: box.height
                visible: false
                asynchronous: true
                cache: true
                source: modelData
                sourceSize.width: box.width > 0 ? Math.ceil(box.width * Screen.devicePixelRatio) : undefined
                sourceSize.height: box.height > 0 ? Math.ceil(box.height * Screen.devicePixelRatio) : undefined
                fillMode: Image.PreserveAspectCrop
            }
        }
        // The next card, growing as the top card goes. While the top card moves, the next card
        // is drawn once into a texture and then only where the top card leaves it in sight: the
        // part beneath the top card's opaque face would be drawn for nothing in every frame.
        Item {
            id: under
            anchors.fill: parent
            visible: root.controller.hasUnder
            scale: 0.94 + 0.06 * root.gesture.nextProgress
            opacity: 0.55 + 0.45 * root.gesture.nextProgress

            SwipeCard {
                id: underCard
                objectName: "underCard"
                // A preview of what comes next: nothing on it can be used or is read out.
                enabled: false
                Accessible.ignored: true
                anchors.fill: parent
                card: root.controller.underCard
            }
            UncoveredTexture {
                objectName: "underShown"
                anchors.fill: parent
                visible: root.moving
                source: underTexture
                cover: root.moving ? root.gesture.topCover(Qt.size(width, height), under.scale,
                                                           Qt.point(top.x, top.y), top.rotation,
                                                           Theme.units.radiusCard, root.layerMargin)
                                   : []
            }
        }
        // The next card's face as it is, unscaled and opaque: drawn anew only when it changes.
        ShaderEffectSource {
            id: underTexture
            objectName: "underTexture"
            visible: false
            sourceItem: root.moving ? underCard : null
            hideSource: true
            smooth: true
        }

        Item {
            id: top
            objectName: "topCard"
            width: box.width
            height: box.height
            visible: root.controller.view === DiscoverController.Cards

            // The card with a transparent margin around it, drawn into one texture while it
            // moves. Named by the card itself, once: the holders stay out of a screen reader's
            // way.
            Item {
                x: -root.layerMargin
                y: -root.layerMargin
                width: parent.width + 2 * root.layerMargin
                height: parent.height + 2 * root.layerMargin
                layer.enabled: root.moving
                layer.smooth: true
                // The glow is drawn with the texture, in the same pass.
                layer.effect: ShaderEffect {
                    readonly property color tint: glow.strong
                    readonly property point margin: Qt.point(root.layerMargin / width, root.layerMargin / height)
                    readonly property real edge: root.gesture.glowEdge === SwipeGesture.Left ? 0
                                               : root.gesture.glowEdge === SwipeGesture.Right ? 1 : 2
                    fragmentShader: "qrc:/velmora/shaders/swipe_glow.frag.qsb"
                }
                SwipeCard {
                    id: topPerson
                    objectName: "topPerson"
                    x: root.layerMargin
                    y: root.layerMargin
                    width: top.width
                    height: top.height
                    card: root.controller.topCard
                    showDetails: root.showDetails
                    showReport: true
                    showBlock: true
                    onDetailsRequested: root.detailsRequested()
                    onReportRequested: root.reportRequested()
                    onBlockRequested: root.blockRequested()
                }
            }
            // The glow at the edge the card goes to.
            Rectangle {
                id: glow
                objectName: "swipeGlow"
                anchors.fill: parent
                radius: Theme.units.radiusCard
                // While the card moves, its texture is drawn with the glow.
                visible: root.gesture.glowStrength > 0 && !root.moving
                readonly property color tint: root.gesture.glowEdge === SwipeGesture.Bottom ? root.superColor
                                            : root.gesture.glowEdge === SwipeGesture.Right ? root.likeColor
                                            : Theme.palette.error
                readonly property color strong: Theme.alpha(tint, 0.55 * root.gesture.glowStrength)
                readonly property color clear: Theme.alpha(tint, 0)
                // From the edge towards the opposite one.
                readonly property bool fromStart: root.gesture.glowEdge === SwipeGesture.Left
                gradient: Gradient {
                    orientation: root.gesture.glowEdge === SwipeGesture.Bottom ? Gradient.Vertical : Gradient.Horizontal
                    GradientStop { position: 0; color: glow.fromStart ? glow.strong : glow.clear }
                    GradientStop { position: 1; color: glow.fromStart ? glow.clear : glow.strong }
                }
            }
            SwipeStamp {
                objectName: "likeStamp"
                x: root.edgeInset
                y: root.edgeInset
                text: "ЛАЙК"
                iconName: "favorite"
                color: root.likeColor
                look: root.gesture.stamp(root.gesture.progressX, -0.2)
            }
            SwipeStamp {
                objectName: "passStamp"
                x: parent.width - width - root.edgeInset
                y: root.edgeInset
                text: "МИМО"
                iconName: "close"
                color: Theme.palette.error
                look: root.gesture.stamp(-root.gesture.progressX, 0.2)
            }
            SwipeStamp {
                objectName: "superStamp"
                anchors.horizontalCenter: parent.horizontalCenter
                y: parent.height - height - root.superLift
                text: "СУПЕР"
                iconName: "star"
                color: root.superColor
                look: root.gesture.stamp(root.gesture.progressU, 0)
            }
            // Movements are read in scene coordinates: the card itself moves under the pointer,
            // so its own coordinates would count each movement again.
            DragHandler {
                id: drag
                target: null
                enabled: !root.controller.busy
                property point lastScene: Qt.point(0, 0)
                onActiveChanged: {
                    if (active)
                        drag.lastScene = drag.centroid.scenePressPosition;
                    else
                        root.controller.release();
                }
                onCentroidChanged: {
                    if (!drag.active)
                        return;
                    const now = drag.centroid.scenePosition;
                    root.controller.dragBy(now.x - drag.lastScene.x, now.y - drag.lastScene.y);
                    drag.lastScene = now;
                }
            }
        }

        // The card being swiped away: it leaves from where it was let go and reaches its target
        // in 280 ms, fading to 0.35. It takes no pointer input.
        Item {
            id: flyer
            width: box.width
            height: box.height
            visible: root.gesture.flying

            Item {
                x: -root.layerMargin
                y: -root.layerMargin
                width: parent.width + 2 * root.layerMargin
                height: parent.height + 2 * root.layerMargin
                layer.enabled: flyer.visible && root.layersWork
                layer.smooth: true

                SwipeCard {
                    objectName: "flyingCard"
                    x: root.layerMargin
                    y: root.layerMargin
                    width: flyer.width
                    height: flyer.height
                    card: root.gesture.flyingCard
                    enabled: false
                }
            }
        }
        ParallelAnimation {
            id: fly
            NumberAnimation { target: flyer; property: "x"; to: root.gesture.flyPosition.x; duration: 280; easing.type: Easing.OutCubic }
            NumberAnimation { target: flyer; property: "y"; to: root.gesture.flyPosition.y; duration: 280; easing.type: Easing.OutCubic }
            NumberAnimation { target: flyer; property: "rotation"; to: root.gesture.flyTilt; duration: 280; easing.type: Easing.OutCubic }
            NumberAnimation { target: flyer; property: "opacity"; to: 0.35; duration: 280 }
        }
        ParallelAnimation {
            id: snapBack
            NumberAnimation { target: top; property: "x"; to: 0; duration: 260; easing.type: Easing.OutBack }
            NumberAnimation { target: top; property: "y"; to: 0; duration: 260; easing.type: Easing.OutBack }
            NumberAnimation { target: top; property: "rotation"; to: 0; duration: 260; easing.type: Easing.OutBack }
        }
    }

    // The top card follows the pointer exactly; only a snap-back animates.
    Connections {
        target: root.gesture
        function onDragChanged() {
            if (root.gesture.snappingBack) {
                snapBack.restart();
                return;
            }
            snapBack.stop();
            top.x = root.gesture.drag.x;
            top.y = root.gesture.drag.y;
            top.rotation = root.gesture.tilt;
        }
        function onFlightChanged() {
            if (!root.gesture.flying) {
                fly.stop();
            } else if (!root.gesture.flyTargetSet) {
                fly.stop();
                flyer.x = root.gesture.flyPosition.x;
                flyer.y = root.gesture.flyPosition.y;
                flyer.rotation = root.gesture.flyTilt;
                flyer.opacity = 1;
            } else if (!fly.running && flyer.opacity === 1) {
                fly.restart();
            }
        }
    }
}
