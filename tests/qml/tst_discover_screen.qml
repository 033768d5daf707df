import QtQuick
import QtTest
import Velmora
import Velmora.Widgets

// The deck as a user meets it: one swipe at a time by drag, buttons and keys, the card that
// comes back after a failure, the match dialog, the two panes, the hint shown once, and the
// filters sheet saving only what changed.
Item {
    id: root
    width: 1000
    height: 900

    Component {
        id: routePage
        RoutePage { anchors.fill: parent }
    }
    SignalSpy {
        id: toasts
        target: Toasts
        signalName: "requested"
    }

    TestCase {
        name: "DiscoverScreen"
        when: windowShown

        property var page: null
        property var screen: null
        property var controller: null

        function card(id) {
            return '{"id":' + id + ',"name":"Человек ' + id + '","age":' + (20 + id)
                + ',"city":"Москва","photos":[]}';
        }
        function serveDeck(count, meta) {
            const cards = [];
            for (let i = 1; i <= count; ++i)
                cards.push(card(i));
            testSupport.serve("GET", "/discover", 200, '{"data":[' + cards.join(",") + '],"meta":'
                              + (meta || '{"can_rewind":false,"attention":{"is_boosted":false}}')
                              + '}');
        }
        function open(count, meta) {
            serveDeck(count, meta);
            testSupport.scope.deck.reload();
            page = createTemporaryObject(routePage, root,
                                         { scope: testSupport.scope, path: "/discover" });
            tryVerify(() => page.status === Loader.Ready, 5000);
            screen = page.item;
            controller = findChild(screen, "discoverController");
            tryVerify(() => controller.view !== DiscoverController.Loading, 5000);
        }
        function swipeServed(body) {
            testSupport.serve("POST", "/swipes", 200, body || '{"matchup":null,"matched_user":null}');
        }

        function initTestCase() {
            testSupport.serve("GET", "/matchups", 200, '{"data":[]}');
            testSupport.serveLikes(0, 0);
            testSupport.signIn();
            tryCompare(testSupport.scope.session, "status", 2, 5000);
        }
        function init() {
            toasts.clear();
            testSupport.setSwipeHintSeen(true);
            root.width = 1000;
        }
        // A sheet or dialog of the screen, built if it is one made on first use.
        function modal(parent, name) {
            const built = findChild(parent, name);
            if (built)
                return built;
            const lazy = findChild(parent, name + "Loader");
            return lazy ? lazy.view() : null;
        }
        function cleanup() {
            if (controller)
                tryCompare(controller, "busy", false, 3000);
            for (const name of ["matchDialog", "filtersSheet", "hintSheet", "detailsSheet"]) {
                const popup = screen ? modal(screen, name) : null;
                if (popup && popup.visible) {
                    popup.close();
                    tryCompare(popup, "visible", false);
                }
            }
        }

        function test_aSwipeFliesTheCardAndShowsTheNext() {
            open(5); // enough left that the deck is not fetched again
            compare(controller.topId, 1);
            swipeServed();
            controller.swipeTop("like");
            // At once: busy, the card flying from rest, the next card on top.
            verify(controller.busy);
            verify(controller.gesture.flying);
            compare(controller.gesture.flyingId, 1);
            compare(controller.topId, 2);
            compare(controller.gesture.flyPosition, Qt.point(0, 0));
            // One frame later it is sent off.
            tryVerify(() => controller.gesture.flyTargetSet, 2000);
            compare(controller.gesture.flyPosition, Qt.point(700, -120));
            tryCompare(controller, "busy", false, 3000);
            verify(!controller.gesture.flying);
            compare(controller.topId, 2);
            compare(testSupport.lastBody("POST", "/swipes"), '{"target_user_id":1,"action":"like"}');
            verify(controller.canRewind);
        }

        function test_oneSwipeAtATime() {
            open(3);
            swipeServed();
            const before = testSupport.requestCount("POST", "/swipes");
            findChild(screen, "discoverBody").forceActiveFocus();
            keyClick(Qt.Key_Right);
            keyClick(Qt.Key_Left);
            controller.swipeTop("superlike");
            verify(!findChild(screen, "likeAction").enabled);
            tryCompare(controller, "busy", false, 3000);
            compare(testSupport.requestCount("POST", "/swipes"), before + 1);
            // A held key repeats: only the first press counts.
            verify(controller.handleKey(Qt.Key_Right, true));
            verify(!controller.busy);
            // Other keys go on to other handlers.
            verify(!controller.handleKey(Qt.Key_Space, false));
        }

        // Holding a key swipes once, even where the platform does not mark its repeats; a new
        // press swipes again.
        function test_heldKeySwipesOnce_data() {
            return [{ tag: "left", key: Qt.Key_Left }, { tag: "up", key: Qt.Key_Up }];
        }
        function test_heldKeySwipesOnce(data) {
            open(3);
            swipeServed();
            const before = testSupport.requestCount("POST", "/swipes");
            findChild(screen, "discoverBody").forceActiveFocus();
            keyPress(data.key);
            tryCompare(controller, "busy", false, 3000);
            for (let i = 0; i < 4; ++i) {
                keyPress(data.key);
                tryCompare(controller, "busy", false, 3000);
            }
            keyRelease(data.key);
            compare(testSupport.requestCount("POST", "/swipes"), before + 1);
            keyClick(data.key);
            tryVerify(() => testSupport.requestCount("POST", "/swipes") === before + 2, 3000);
        }

        function test_arrowKeys_data() {
            return [
                { tag: "left", key: Qt.Key_Left, action: "pass" },
                { tag: "right", key: Qt.Key_Right, action: "like" },
                { tag: "up", key: Qt.Key_Up, action: "superlike" },
            ];
        }
        function test_arrowKeys(data) {
            open(3);
            swipeServed();
            // The screen takes the keys as soon as it shows.
            keyClick(data.key);
            tryVerify(() => testSupport.lastBody("POST", "/swipes")
                      === '{"target_user_id":1,"action":"' + data.action + '"}', 3000);
        }

        // A swipe from the keyboard is heard wherever the focus is: its name as the deck's button
        // says it and who comes next, or the empty deck's title after the last card.
        function test_keyboardSwipeIsSpoken_data() {
            return [
                { tag: "Left", key: Qt.Key_Left, button: "passAction", cards: 3,
                  spoken: "Пропустить. Дальше: Человек 2, 22, профиль подтверждён, в сети" },
                { tag: "Right", key: Qt.Key_Right, button: "likeAction", cards: 3,
                  spoken: "Лайк. Дальше: Человек 2, 22, профиль подтверждён, в сети" },
                { tag: "Up", key: Qt.Key_Up, button: "superAction", cards: 3,
                  spoken: "Суперлайк. Дальше: Человек 2, 22, профиль подтверждён, в сети" },
                { tag: "like button, Space", key: Qt.Key_Space, button: "likeAction", press: true,
                  cards: 3, spoken: "Лайк. Дальше: Человек 2, 22, профиль подтверждён, в сети" },
                { tag: "pass button, Enter", key: Qt.Key_Return, button: "passAction", press: true,
                  cards: 3, spoken: "Пропустить. Дальше: Человек 2, 22, профиль подтверждён, в сети" },
                { tag: "last card", key: Qt.Key_Right, button: "likeAction", cards: 1,
                  spoken: "Лайк. На сегодня всё!" },
            ];
        }
        function test_keyboardSwipeIsSpoken(data) {
            open(data.cards);
            const cards = [];
            for (let i = 1; i <= data.cards; ++i)
                cards.push(i === 2 ? card(i).replace('"photos":[]', '"photos":[],"is_online":true,"is_verified":true')
                                   : card(i));
            testSupport.serve("GET", "/discover", 200, '{"data":[' + cards.join(",")
                              + '],"meta":{"can_rewind":false,"attention":{"is_boosted":false}}}');
            testSupport.scope.deck.reload();
            tryCompare(controller, "topId", 1, 5000);
            swipeServed();
            const news = findChild(screen, "deckNews");
            verify(!news.visible);
            const button = findChild(screen, data.button);
            if (data.press)
                button.forceActiveFocus(Qt.TabFocusReason);
            keyClick(data.key);
            verify(news.visible, "nothing was said");
            compare(news.text, data.spoken);
            // One vocabulary: the deck's button is named with the word that is heard.
            verify(news.text.startsWith(button.Accessible.name + ". "), button.Accessible.name);
            const spoken = testSupport.accessibleOf(news);
            compare(spoken.role, Accessible.Notification);
            compare(spoken.name, data.spoken);
            // Once the card has flown the keyboard is where it was: on the deck, or on the button
            // pressed (the deck holds it while the buttons are off during the flight).
            tryCompare(controller, "busy", false, 3000);
            verify(data.press ? button.activeFocus : findChild(screen, "discoverBody").activeFocus);
        }

        function test_failedSwipeBringsTheCardBack() {
            open(2);
            testSupport.serve("POST", "/swipes", 500, '{"message":"Сервер недоступен"}');
            controller.swipeTop("pass");
            compare(controller.topId, 2);
            tryCompare(toasts, "count", 1, 3000);
            compare(toasts.signalArguments[0][0], "Сервер недоступен");
            tryCompare(controller, "busy", false, 3000);
            compare(controller.topId, 1);
        }

        // A failure that comes back after the user moved on is not shown on another screen.
        function test_failureAfterLeavingIsNotShown() {
            open(2);
            testSupport.serveSlow("POST", "/swipes", 500, '{"message":"Сервер недоступен"}', 300);
            const sent = testSupport.requestCount("POST", "/swipes");
            controller.swipeTop("pass");
            screen.visible = false;
            tryCompare(controller, "busy", false, 5000);
            compare(testSupport.requestCount("POST", "/swipes"), sent + 1);
            compare(toasts.count, 0);
            screen.visible = true;
        }

        function test_lastCardLeavesTheEmptyViewAtOnce() {
            open(1);
            verify(!controller.hasUnder);
            swipeServed();
            controller.swipeTop("pass");
            compare(controller.view, DiscoverController.Empty);
            const empty = findChild(screen, "deckEmpty");
            verify(empty.visible);
            compare(empty.title, "На сегодня всё!");
        }

        function test_dragReleasedShortSnapsBack() {
            open(2);
            const top = findChild(screen, "topCard");
            const before = testSupport.requestCount("POST", "/swipes");
            // Pointer positions in the window's coordinates: the card moves under them.
            const c = top.mapToItem(root, top.width / 2, top.height / 2);
            mousePress(root, c.x, c.y);
            for (let i = 1; i <= 6; ++i)
                mouseMove(root, c.x + i * 15, c.y);
            // The card stays under the pointer: it has moved as far as the pointer.
            compare(controller.gesture.drag.x, 90);
            compare(top.x, 90);
            mouseRelease(root, c.x + 90, c.y);
            compare(controller.gesture.drag, Qt.point(0, 0));
            verify(controller.gesture.snappingBack);
            // Home after the 260 ms animation (later on a busy machine).
            tryCompare(top, "x", 0, 2000);
            compare(testSupport.requestCount("POST", "/swipes"), before);
        }

        // Beside the details pane the dragged card is drawn above the pane, not under it: what
        // shows where the card now reaches into the pane is no longer the pane.
        function test_dragOverTheDetailsPaneStaysOnTop() {
            root.width = 1280;
            open(2);
            const top = findChild(screen, "topCard");
            const pane = findChild(screen, "deckDetails");
            wait(300);
            const c = top.mapToItem(root, top.width / 2, top.height / 2);
            // 80 px into the pane once the card has moved 100 px to the right.
            const p = top.mapToItem(root, top.width + 100 - 10, top.height / 2);
            verify(pane.contains(pane.mapFromItem(root, p.x, p.y)), "the point is not on the pane");
            const before = grabImage(root).pixel(p.x, p.y);
            mousePress(root, c.x, c.y);
            for (let i = 1; i <= 5; ++i)
                mouseMove(root, c.x + i * 20, c.y);
            wait(100);
            const during = grabImage(root).pixel(p.x, p.y);
            verify(!Qt.colorEqual(before, during), "the pane was drawn over the card");
            mouseRelease(root, c.x + 100, c.y);
            tryCompare(top, "x", 0, 2000);
        }

        function test_dragFarSwipes() {
            open(2);
            swipeServed();
            const top = findChild(screen, "topCard");
            const c = top.mapToItem(root, top.width / 2, top.height / 2);
            mousePress(root, c.x, c.y);
            for (let i = 1; i <= 10; ++i)
                mouseMove(root, c.x - i * 20, c.y);
            // The card follows the pointer, tilted and stamped.
            verify(controller.gesture.drag.x < -110);
            verify(top.x < -110);
            verify(top.rotation < 0);
            verify(findChild(screen, "passStamp").visible);
            mouseRelease(root, c.x - 200, c.y);
            tryVerify(() => testSupport.lastBody("POST", "/swipes")
                      === '{"target_user_id":1,"action":"pass"}', 3000);
        }

        function test_matchOpensTheDialogAndTheSwipeWaitsForIt() {
            open(2);
            swipeServed('{"matchup":{"id":77},"matched_user":' + card(1) + '}');
            controller.swipeTop("like");
            const dialog = modal(screen, "matchDialog");
            tryCompare(dialog, "opened", true, 3000);
            wait(400);
            verify(controller.busy);
            dialog.close();
            tryCompare(controller, "busy", false, 3000);
        }

        // A name that fits is drawn whole: the name row may not round its width below what
        // the text needs (it came out as "Человек 1, …" beside an empty half of the card).
        function test_namesThatFitAreWhole() {
            open(6);
            swipeServed();
            for (let i = 1; i <= 5; ++i) {
                const title = findChild(findChild(screen, "topPerson"), "cardTitle");
                tryVerify(() => title.width > 0);
                verify(!title.truncated, title.text + " cut at " + title.width + " of "
                       + title.implicitWidth);
                controller.swipeTop("pass");
                tryCompare(controller, "busy", false, 3000);
            }
        }

        function test_panes_data() {
            return [
                { tag: "899", width: 899, two: false },
                { tag: "900", width: 900, two: true },
            ];
        }
        function test_panes(data) {
            root.width = data.width;
            open(2);
            const details = findChild(screen, "deckDetails");
            compare(details.visible, data.two);
            compare(findChild(findChild(screen, "topCard"), "cardDetails").visible, !data.two);
        }

        // With the focus in the details pane the arrows are the pane's: nothing is swiped.
        function test_arrowsInTheDetailsPaneDoNotSwipe() {
            root.width = 1000;
            open(3);
            swipeServed();
            const before = testSupport.requestCount("POST", "/swipes");
            findChild(screen, "deckDetails").forceActiveFocus();
            keyClick(Qt.Key_Up);
            keyClick(Qt.Key_Right);
            wait(300);
            compare(testSupport.requestCount("POST", "/swipes"), before);
            compare(controller.topId, 1);
            findChild(screen, "cardStack").forceActiveFocus();
            keyClick(Qt.Key_Right);
            tryVerify(() => testSupport.requestCount("POST", "/swipes") === before + 1, 3000);
        }

        // A swipe from a card's own button leaves the focus with the deck, not on the button of
        // the card now on top.
        function test_focusStaysWithTheDeckAfterASwipe() {
            open(3);
            swipeServed();
            const menuButton = findChild(findChild(screen, "topCard"), "cardMenuButton");
            menuButton.forceActiveFocus();
            keyClick(Qt.Key_Left);
            tryCompare(controller, "topId", 2, 3000);
            verify(findChild(screen, "cardStack").activeFocus, "the focus left the deck");
            verify(!findChild(findChild(screen, "topCard"), "cardMenuButton").activeFocus);
            tryCompare(controller, "busy", false, 3000);
        }

        function test_rewindAndBoostFollowTheDeck() {
            open(2, '{"can_rewind":true,"attention":{"is_boosted":true}}');
            verify(findChild(screen, "rewindAction").enabled);
            verify(!findChild(screen, "boostAction").enabled);
            verify(findChild(screen, "boostPill").visible);
            // What cannot act says so on the accessibility bus too, not only by its looks.
            compare(testSupport.accessibleOf(findChild(screen, "boostAction")).disabled, true);
            compare(testSupport.accessibleOf(findChild(screen, "rewindAction")).disabled, false);
            open(2, '{"can_rewind":false}');
            const rewind = testSupport.accessibleOf(findChild(screen, "rewindAction"));
            compare(rewind.disabled, true);
            compare(rewind.actions, []);
        }

        // The hint comes once, however it is closed. A modal sheet opened for a screen that is
        // not on view would take the user's first click unseen: the hint waits until the deck is
        // shown, and is then on screen.
        function test_hintShowsOnceWhenTheDeckIsInSight() {
            testSupport.setSwipeHintSeen(false);
            serveDeck(2);
            testSupport.scope.deck.reload();
            page = createTemporaryObject(routePage, root, { scope: testSupport.scope,
                                                            path: "/discover", visible: false });
            tryVerify(() => page.status === Loader.Ready, 5000);
            screen = page.item;
            controller = findChild(screen, "discoverController");
            tryVerify(() => controller.view === DiscoverController.Cards, 5000);
            wait(300);
            const hint = modal(screen, "hintSheet");
            verify(!hint.visible, "the hint opened behind a hidden screen");
            page.visible = true;
            tryCompare(hint, "opened", true, 3000);
            const frame = hint.contentItem.mapToItem(root, 0, 0);
            verify(frame.y >= 0 && frame.y + hint.contentItem.height <= root.height + 1,
                   "the hint is not within the window: " + frame.y);
            keyClick(Qt.Key_Escape);
            tryCompare(hint, "visible", false);
            tryVerify(() => testSupport.swipeHintSeen(), 3000);
            // With the hint gone the first click acts.
            mouseClick(findChild(screen, "filtersButton"));
            tryCompare(modal(screen, "filtersSheet"), "opened", true, 3000);
            modal(screen, "filtersSheet").close();
            open(2);
            wait(300);
            verify(!modal(screen, "hintSheet").visible);
        }

        // The deck shows without its sheets and dialogs; one is built when the user first wants
        // it, and opens at once.
        function test_sheetsAreBuiltWhenFirstWanted() {
            open(2);
            wait(300);
            for (const name of ["matchDialog", "detailsSheet", "resetConfirm", "blockConfirm",
                                "reportSheet", "filtersSheet", "preferencesSheet", "hintSheet"])
                compare(findChild(screen, name + "Loader").item, null, name);
            mouseClick(findChild(screen, "filtersButton"));
            const sheet = findChild(screen, "filtersSheetLoader").item;
            verify(sheet);
            tryCompare(sheet, "opened", true, 3000);
            sheet.close();
            tryCompare(sheet, "visible", false);
            // A dialog built from its file gets what the screen gives it, and follows it.
            controller.block(findChild(screen, "blockConfirmLoader").request);
            const confirm = findChild(screen, "blockConfirmLoader").item;
            verify(confirm);
            tryCompare(confirm, "opened", true, 3000);
            compare(confirm.title, "Заблокировать?");
            verify(controller.blockQuestion.length > 0);
            compare(confirm.message, controller.blockQuestion);
            confirm.close();
            tryCompare(confirm, "visible", false);
        }

        function openFilters() {
            mouseClick(findChild(screen, "filtersButton"));
            const sheet = modal(screen, "filtersSheet");
            tryCompare(sheet, "opened", true, 3000);
            return sheet;
        }

        function test_filtersApplySendsOnlyChanges() {
            open(2);
            const patches = testSupport.requestCount("PATCH", "/profile");
            let sheet = openFilters();
            compare(findChild(sheet.contentItem, "ageText").text, "Возраст: 25–35");
            mouseClick(findChild(sheet.contentItem, "filtersApply"));
            tryCompare(sheet, "visible", false);
            compare(testSupport.requestCount("PATCH", "/profile"), patches);

            // The distance slider's second stop is 6 km; a refusal keeps the sheet open.
            sheet = openFilters();
            const distance = findChild(sheet.contentItem, "distanceSlider");
            distance.value = 5.99;
            distance.moved();
            compare(findChild(sheet.contentItem, "distanceText").text, "Расстояние: до 6 км");
            testSupport.serve("PATCH", "/profile", 422, '{"message":"Не сохранено"}');
            mouseClick(findChild(sheet.contentItem, "filtersApply"));
            tryCompare(toasts, "count", 1, 3000);
            verify(sheet.opened);
            verify(findChild(sheet.contentItem, "filtersApply").enabled);
            compare(testSupport.lastBody("PATCH", "/profile"),
                    '{"seeking":"male","min_age_preference":25,"max_age_preference":35,'
                    + '"max_distance_preference":6}');
        }

        function test_quickFilterRefetchesAtOnceAndResetClears() {
            open(2);
            const sheet = openFilters();
            const online = findChild(sheet.contentItem, "onlineSwitchControl");
            mouseClick(online);
            verify(testSupport.scope.deck.filters.online);
            tryVerify(() => testSupport.lastQuery("GET", "/discover") === "online=true", 3000);
            mouseClick(findChild(sheet.contentItem, "filtersReset"));
            tryCompare(sheet, "visible", false);
            verify(!testSupport.scope.deck.filters.active);
        }

        // Every control of the deck is reached with Tab and named for a screen reader (the
        // round buttons by their tooltips); the disabled rewind is skipped.
        function test_tabReachesEveryControl() {
            root.width = 800;
            open(3);
            findChild(screen, "discoverBody").forceActiveFocus();
            const names = {};
            for (let i = 0; i < 12; ++i) {
                keyClick(Qt.Key_Tab);
                const item = root.Window.activeFocusItem;
                if (item && item.objectName.length > 0)
                    names[item.objectName] = item.Accessible.name;
            }
            compare(names["filtersButton"], "Фильтры");
            compare(names["cardMenuButton"], "Ещё");
            compare(names["cardDetails"], "Подробнее об анкете");
            compare(names["passAction"], "Пропустить");
            compare(names["superAction"], "Суперлайк");
            compare(names["likeAction"], "Лайк");
            compare(names["boostAction"], "Внимание — 30 минут в топе");
            verify(!("rewindAction" in names));
            compare(findChild(screen, "topPerson").Accessible.name, "Человек 1, 21");
        }
    }
}
