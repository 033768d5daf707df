import QtQuick
import QtTest
import Velmora
import Velmora.Widgets

// The likes tab as a user meets it: answering a like from its tile, the match dialog that
// follows a mutual like, and the full profile in its sheet with the block and report flows.
Item {
    id: root
    width: 1000
    height: 800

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
        id: test
        name: "LikesScreen"
        when: windowShown

        readonly property string person1: '{"id":1,"name":"Человек 1","age":21,"photos":[]}'
        readonly property string options: '{"genders":[],"seeking":[],"relationship_goals":[],'
            + '"report_reasons":[{"value":"spam","label":"Спам или реклама"}],"reactions":[],'
            + '"icebreakers":["Привет! Как дела?","Куда мечтаешь поехать?"]}'

        property var screen: null

        function initTestCase() {
            testSupport.serve("GET", "/matchups", 200, '{"data":[]}');
            testSupport.signIn();
            tryCompare(testSupport.scope.session, "status", 2, 5000); // authenticated
        }
        function init() {
            toasts.clear();
            testSupport.serve("GET", "/options", 200, options);
            testSupport.reloadOptions();
            testSupport.serveLikes(2, 2);
            testSupport.scope.likes.retry();
            tryVerify(() => !testSupport.scope.likes.loading, 5000);
            const page = createTemporaryObject(routePage, root,
                                               { scope: testSupport.scope, path: "/likes" });
            tryVerify(() => page.status === Loader.Ready, 5000);
            screen = page.item;
            tryVerify(() => tile(1) !== null && tile(2) !== null && tile(1).visible, 5000);
        }
        function cleanup() {
            for (const name of ["matchDialog", "detailsSheet"]) {
                const popup = findChild(screen, name);
                if (popup && popup.visible) {
                    popup.close();
                    tryCompare(popup, "visible", false);
                }
            }
        }

        function tile(id) {
            return findChild(screen, "tile_" + id);
        }
        function popup(name) {
            return findChild(screen, name);
        }
        function likeBack(id) {
            mouseClick(findChild(tile(id), "likeBackButton"));
        }
        function openMatch() {
            testSupport.serve("POST", "/swipes", 200,
                              '{"matchup":{"id":55},"matched_user":' + person1 + '}');
            likeBack(1);
            const dialog = popup("matchDialog");
            tryCompare(dialog, "opened", true, 5000);
            return dialog;
        }
        function type(text) {
            for (const c of text)
                keyClick(c);
        }

        // Every list, empty or not, is fetched again by F5 and by a pull.
        // A pull down from the top, in small steps as a hand moves, past the refresh mark.
        function pullDown(view) {
            const x = view.width / 2;
            mousePress(view, x, 40);
            for (let step = 1; step <= 20; ++step)
                mouseMove(view, x, 40 + step * 15, 10);
            mouseRelease(view, x, 40 + 300);
        }

        function test_emptyListRefreshes() {
            testSupport.serveLikes(0, 0);
            testSupport.scope.likes.retry();
            const empty = findChild(screen, "emptyState");
            tryVerify(() => empty.visible, 5000);
            const asked = testSupport.requestCount("GET", "/likes");
            testSupport.serveLikes(1, 1);
            keyClick(Qt.Key_F5);
            tryVerify(() => testSupport.requestCount("GET", "/likes") === asked + 1, 5000);
            tryVerify(() => tile(1) !== null && tile(1).visible, 5000);
            testSupport.serveLikes(0, 0);
            testSupport.scope.likes.retry();
            tryVerify(() => empty.visible, 5000);
            const grid = findChild(screen, "grid");
            testSupport.serveLikes(2, 2);
            pullDown(grid);
            tryVerify(() => tile(2) !== null && tile(2).visible, 10000);
        }

        // A screen reader hears what the tile's badges show.
        function test_tileSaysItsBadges() {
            testSupport.serve("GET", "/likes", 200, '{"data":[{"id":3,"name":"Вера","age":24,'
                              + '"is_verified":true,"is_online":true,"super_liked":true,'
                              + '"photos":[]}],"meta":{"total":1}}');
            testSupport.scope.likes.retry();
            tryVerify(() => tile(3) !== null, 5000);
            compare(testSupport.accessibleOf(tile(3)).name,
                    "Вера, 24, профиль подтверждён, в сети, суперлайк");
        }

        function test_likeBackMatchOpensTheDialog() {
            const likesFetched = testSupport.requestCount("GET", "/likes");
            const dialog = openMatch();
            compare(testSupport.lastBody("POST", "/swipes"),
                    '{"target_user_id":1,"action":"like"}');
            compare(findChild(dialog.contentItem, "matchSubtitle").text,
                    "Вы понравились друг другу с Человек 1");
            // The likes are fetched again: the answered like has left the list.
            tryVerify(() => testSupport.requestCount("GET", "/likes") > likesFetched, 5000);
            // A click outside does not close it.
            mouseClick(root, 3, 3);
            wait(50);
            verify(dialog.opened);
            mouseClick(findChild(dialog.contentItem, "matchContinue"));
            tryCompare(dialog, "visible", false);
        }

        function test_passMakesNoMatch() {
            testSupport.serve("POST", "/swipes", 200, '{"matchup":null,"matched_user":null}');
            mouseClick(findChild(tile(2), "passButton"));
            tryVerify(() => testSupport.lastBody("POST", "/swipes")
                      === '{"target_user_id":2,"action":"pass"}', 5000);
            wait(100);
            verify(!popup("matchDialog").visible);
            compare(toasts.count, 0);
        }

        function test_failedSwipeShowsTheErrorAndMarksNothingStale() {
            const likesFetched = testSupport.requestCount("GET", "/likes");
            testSupport.serve("POST", "/swipes", 500, '{"message":"Сервер недоступен"}');
            likeBack(1);
            tryCompare(toasts, "count", 1, 5000);
            compare(toasts.signalArguments[0][0], "Сервер недоступен");
            compare(toasts.signalArguments[0][1], true);
            wait(200);
            compare(testSupport.requestCount("GET", "/likes"), likesFetched);
            verify(!popup("matchDialog").visible);
        }

        function test_icebreakerReplacesTheTextAndEnterSends() {
            const dialog = openMatch();
            const field = findChild(dialog.contentItem, "matchField");
            tryVerify(() => field.activeFocus);
            const send = findChild(dialog.contentItem, "matchSend");
            verify(!send.enabled);
            type("ab");
            tryVerify(() => send.enabled);
            // Shift+Enter breaks the line and sends nothing.
            keyClick(Qt.Key_Return, Qt.ShiftModifier);
            compare(field.text, "ab\n");
            compare(testSupport.requestCount("POST", "/matchups/55/messages"), 0);

            const chips = findChild(dialog.contentItem, "icebreakers");
            tryVerify(() => chips.visible, 5000);
            mouseClick(chips.children[1]);
            compare(field.text, "Куда мечтаешь поехать?");

            testSupport.serve("POST", "/matchups/55/messages", 201,
                              '{"data":{"id":9,"matchup_id":55,"sender_id":100,'
                              + '"body":"Куда мечтаешь поехать?"}}');
            field.forceActiveFocus();
            keyClick(Qt.Key_Return);
            tryCompare(dialog, "visible", false, 5000);
            compare(testSupport.lastBody("POST", "/matchups/55/messages"),
                    '{"body":"Куда мечтаешь поехать?"}');
            tryCompare(testSupport.scope.router, "location", "/chat/55", 5000);
            testSupport.go("/likes");
        }

        function test_refusedMessageKeepsTheText() {
            const dialog = openMatch();
            const field = findChild(dialog.contentItem, "matchField");
            tryVerify(() => field.activeFocus);
            testSupport.serve("POST", "/matchups/55/messages", 422,
                              '{"message":"Сообщение не отправлено"}');
            type("Hello");
            keyClick(Qt.Key_Return);
            tryCompare(toasts, "count", 1, 5000);
            compare(toasts.signalArguments[0][0], "Сообщение не отправлено");
            verify(dialog.opened);
            compare(field.text, "Hello");
            tryVerify(() => findChild(dialog.contentItem, "matchSend").enabled);
        }

        function test_enterOnATileOpensTheSheetWhoseHandleDrags() {
            tile(1).forceActiveFocus(Qt.TabFocusReason);
            keyClick(Qt.Key_Return);
            const sheet = popup("detailsSheet");
            tryCompare(sheet, "opened", true, 5000);
            compare(sheet.fraction, 0.85);
            compare(sheet.height, Math.round(root.height * 0.85));
            compare(findChild(sheet.contentItem, "detailsTitle").text, "Человек 1, 21");

            // Pulled up past the top it stops at 95 %.
            const handle = findChild(sheet.background, "sheetHandle");
            mouseDrag(handle, handle.width / 2, handle.height / 2, 0, -root.height * 0.3);
            tryCompare(sheet, "fraction", 0.95);
            // A small pull down keeps it open; Escape closes it.
            mouseDrag(handle, handle.width / 2, handle.height / 2, 0, root.height * 0.05);
            verify(sheet.fraction >= 0.85 && sheet.fraction < 0.95);
            verify(sheet.opened);
            keyClick(Qt.Key_Escape);
            tryCompare(sheet, "visible", false);

            // Pulled far down, it closes.
            tile(1).forceActiveFocus(Qt.TabFocusReason);
            keyClick(Qt.Key_Return);
            tryCompare(sheet, "opened", true, 5000);
            mouseDrag(handle, handle.width / 2, handle.height / 2, 0, root.height * 0.6);
            tryCompare(sheet, "visible", false);
        }

        // Tab walks the tiles in reading order, each tile then its two buttons, every stop
        // named for a screen reader; Enter on a focused button answers.
        function test_keyboardReachesEveryTileAndButton() {
            tile(1).forceActiveFocus(Qt.TabFocusReason);
            const stops = [];
            for (let i = 0; i < 6; ++i) {
                const item = root.Window.activeFocusItem;
                stops.push(item.objectName + ":" + item.Accessible.name);
                keyClick(Qt.Key_Tab);
            }
            compare(stops, ["tile_1:Человек 1, 21", "passButton:Пропустить",
                            "likeBackButton:В ответ", "tile_2:Человек 2, 22",
                            "passButton:Пропустить", "likeBackButton:В ответ"]);
            testSupport.serve("POST", "/swipes", 200, '{"matchup":null,"matched_user":null}');
            keyClick(Qt.Key_Backtab);
            // Answered, the person leaves the list: the keyboard goes on to the next tile.
            testSupport.serve("GET", "/likes", 200, '{"data":[{"id":1,"name":"Человек 1","age":21,'
                              + '"photos":[]},{"id":3,"name":"Человек 3","age":23,"photos":[]}],'
                              + '"meta":{"total":2}}');
            keyClick(Qt.Key_Return);
            tryVerify(() => testSupport.lastBody("POST", "/swipes")
                      === '{"target_user_id":2,"action":"like"}', 5000);
            tryVerify(() => root.Window.activeFocusItem
                      && root.Window.activeFocusItem.objectName === "tile_3", 5000);
        }

        function openDetails(id) {
            mouseClick(tile(id), tile(id).width / 2, 20);
            const sheet = popup("detailsSheet");
            tryCompare(sheet, "opened", true, 5000);
            return findChild(sheet.contentItem, "detailsView");
        }

        function test_blockClosesTheSheetThenToasts() {
            const details = openDetails(2);
            mouseClick(findChild(details, "detailsBlock"));
            const dialog = findChild(details, "blockDialogLoader").item;
            tryCompare(dialog, "opened", true);
            testSupport.serve("POST", "/blocks", 201, "{}");
            mouseClick(findChild(dialog.footer, "confirmAccept"));
            tryCompare(toasts, "count", 1, 5000);
            compare(toasts.signalArguments[0][0], "Пользователь заблокирован.");
            compare(testSupport.lastBody("POST", "/blocks"), '{"user_id":2}');
            verify(!popup("detailsSheet").opened);
        }

        function test_blockCancelledSendsNothing() {
            const blocks = testSupport.requestCount("POST", "/blocks");
            const details = openDetails(2);
            mouseClick(findChild(details, "detailsBlock"));
            const dialog = findChild(details, "blockDialogLoader").item;
            tryCompare(dialog, "opened", true);
            mouseClick(findChild(dialog.footer, "confirmCancel"));
            tryCompare(dialog, "visible", false);
            wait(100);
            compare(testSupport.requestCount("POST", "/blocks"), blocks);
            verify(popup("detailsSheet").opened);
            compare(toasts.count, 0);
        }

        function test_reportFailureKeepsTheSheet() {
            const details = openDetails(1);
            mouseClick(findChild(details, "detailsReport"));
            const sheet = findChild(details, "reportSheetLoader").item;
            tryCompare(sheet, "opened", true);
            tryVerify(() => findChild(sheet.contentItem, "reportReason_spam") !== null, 5000);
            testSupport.serve("POST", "/reports", 500, '{"message":"Попробуйте позже"}');
            mouseClick(findChild(sheet.contentItem, "reportReason_spam"));
            tryCompare(toasts, "count", 1, 5000);
            compare(toasts.signalArguments[0][0], "Попробуйте позже");
            compare(toasts.signalArguments[0][1], true);
            verify(popup("detailsSheet").opened);

            // Sent this time: the sheet closes first, then the toast.
            mouseClick(findChild(details, "detailsReport"));
            tryCompare(sheet, "opened", true);
            testSupport.serve("POST", "/reports", 201, "{}");
            mouseClick(findChild(sheet.contentItem, "reportReason_spam"));
            tryCompare(toasts, "count", 2, 5000);
            compare(toasts.signalArguments[1][0], "Жалоба отправлена. Мы разберёмся.");
            verify(!popup("detailsSheet").opened);
            compare(testSupport.lastBody("POST", "/reports"),
                    '{"user_id":1,"reason":"spam"}');
        }
    }
}
