pragma ComponentBehavior: Bound

import QtQuick

// Keeps what a screen shows current: whenever the screen becomes visible (opened, its tab chosen,
// come back to from a screen above it), each holder that was marked stale or is older than a
// minute is fetched again, its value staying on screen meanwhile. `every`, when set, also reads
// them again at that interval while the screen is visible and `repeatWhile` holds.
QtObject {
    id: root

    property var holders: []
    property bool shown: false
    property int every: 0
    property bool repeatWhile: true

    // Fetches again each holder that is stale or old, or (`always`) each one not loading.
    function refresh(always: bool): void {
        for (let i = 0; i < root.holders.length; ++i) {
            const holder = root.holders[i];
            if (holder && always)
                holder.refreshIfDue(0);
            else if (holder)
                holder.refreshIfDue();
        }
    }

    onShownChanged: if (root.shown) root.refresh(false)
    onHoldersChanged: if (root.shown) root.refresh(false)

    property Timer _repeat: Timer {
        interval: Math.max(root.every, 1000)
        repeat: true
        running: root.every > 0 && root.shown && root.repeatWhile
        onTriggered: root.refresh(true)
    }
}
