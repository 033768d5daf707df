import QtQuick
import QtTest
import Velmora
import Velmora.Widgets

// The chats tab and a conversation as a user meets them, over a fake service: the list split
// and filtered, opening a conversation, its history loaded upwards, writing, photos, gifts,
// reactions, deleting, and the header's menu.
Item {
    id: root
    width: 1000
    height: 760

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
        name: "ChatScreens"
        when: windowShown

        readonly property string options: '{"genders":[],"seeking":[],"relationship_goals":[],'
            + '"report_reasons":[{"value":"spam","label":"Спам или реклама"}],'
            + '"reactions":["❤️","😂","🔥"],"icebreakers":[]}'

        property var screen: null
        property var currentPage: null

        function person(id, name, online) {
            return '{"id":' + id + ',"name":"' + name + '","age":25,"photos":[],"is_online":'
                + (online ? 'true,"last_seen_label":"в сети"' : 'false') + '}';
        }
        function message(id, fields) {
            return '{"id":' + id + ',"matchup_id":7,"sender_id":3,"created_at":"'
                + new Date().toISOString() + '"' + (fields ? ',' + fields : '') + '}';
        }
        function matchup(id, name, last, unread) {
            return '{"id":' + id + ',"partner":' + person(id + 100, name, id === 7)
                + (last ? ',"last_message":' + last + ',"last_message_at":"'
                          + new Date().toISOString() + '"' : '')
                + ',"unread_count":' + (unread || 0) + '}';
        }
        // Pages are served newest first, as the service lists them.
        function page(ids, current, last) {
            const data = ids.slice().reverse().map(id => message(id, '"body":"Сообщение ' + id
                + '","is_mine":' + (id % 2 === 0)));
            return '{"data":[' + data.join(",") + '],"meta":{"current_page":' + current
                + ',"last_page":' + last + '}}';
        }
        function serveMatchups(list) {
            testSupport.serve("GET", "/matchups", 200, '{"data":[' + list.join(",") + ']}');
            testSupport.scope.matchups.startReload();
            tryVerify(() => !testSupport.scope.matchups.state.refreshing
                      && !testSupport.scope.matchups.state.loading, 5000);
        }
        function openPage(path) {
            const page = createTemporaryObject(routePage, root,
                                               { scope: testSupport.scope, path: path });
            tryVerify(() => page.status === Loader.Ready, 5000);
            test.currentPage = page;
            screen = page.item;
            return screen;
        }
        function named(name) {
            return findChild(screen, name);
        }
        function type(text) {
            for (const c of text)
                keyClick(c);
        }

        function initTestCase() {
            testSupport.serve("GET", "/matchups", 200, '{"data":[]}');
            testSupport.serve("GET", "/options", 200, options);
            testSupport.signIn();
            tryCompare(testSupport.scope.session, "status", 2, 5000); // authenticated
            testSupport.reloadOptions();
        }
        function init() {
            toasts.clear();
            testSupport.serve("POST", "/matchups/7/read", 200, '{}');
        }
        function cleanup() {
            testSupport.go("/matches");
        }

        // ---- the chats tab ----

        function test_listSplitsFiltersAndCloses_data() {
            return [
                { tag: "five: no search", count: 5, query: "", field: false, strip: true,
                  rows: 3, line: "" },
                { tag: "six: search", count: 6, query: "", field: true, strip: true,
                  rows: 4, line: "" },
                { tag: "query trimmed, any case", count: 6, query: "  МАРИ ", field: true,
                  strip: false, rows: 1, line: "" },
                { tag: "only a new match", count: 6, query: "ольг", field: true, strip: true,
                  rows: 0, line: "Напишите первым — это проще, чем кажется." },
                { tag: "nobody", count: 6, query: "зоя", field: true, strip: false, rows: 0,
                  line: "Никого не нашли — попробуйте другое имя." },
            ];
        }
        function test_listSplitsFiltersAndCloses(data) {
            const all = [
                matchup(1, "Ольга"),
                matchup(7, "Анна", message(70, '"body":"","is_mine":true,"photo_url":"http://x/p.jpg"'), 3),
                matchup(2, "Вера"),
                matchup(3, "Мария", message(30, '"body":"С днём!","gift":{"key":"rose","emoji":"🌹","name":"Роза"}')),
                matchup(4, "Дина", message(40, '"body":"Привет","reaction":"🔥"')),
                matchup(5, "Ева", message(50, '"body":"Как ты?","is_mine":true')),
            ];
            serveMatchups(all.slice(0, data.count));
            openPage("/matches");
            const list = named("conversationList");
            tryVerify(() => list.visible, 5000);
            const field = named("searchField");
            compare(!!field && field.visible, data.field);
            if (data.query.length > 0)
                field.text = data.query;
            tryCompare(list, "count", data.rows);
            compare(named("newMatchesStrip").parent.visible, data.strip);
            compare(named("closingLine").text, data.line);
            if (data.count === 5 && data.query === "") {
                // The service's order; previews as the list shows them.
                const previews = [];
                for (let i = 0; i < list.count; ++i)
                    previews.push(list.itemAtIndex(i).preview);
                compare(previews, ["Вы: 📷 Фото", "🎁 Подарок", "Привет"]);
                const first = list.itemAtIndex(0);
                compare(findChild(first, "unreadBadge").visible, true);
                compare(findChild(first, "preview").font.weight, Font.DemiBold);
                compare(findChild(list.itemAtIndex(1), "unreadBadge").visible, false);
                compare(findChild(first, "onlineDot").visible, true);
            }
        }

        function test_queryOutlivesReloadsAndClears() {
            serveMatchups([matchup(1, "Ольга"), matchup(2, "Вера"), matchup(3, "Мария"),
                           matchup(4, "Дина"), matchup(5, "Ева"), matchup(6, "Анна")]);
            openPage("/matches");
            const field = named("searchField");
            tryVerify(() => field.visible, 5000);
            field.text = "ве";
            tryCompare(named("newMatchesStrip"), "count", 1);
            // F5 reloads; the query stays and still applies.
            const fetched = testSupport.requestCount("GET", "/matchups");
            keyClick(Qt.Key_F5);
            tryVerify(() => testSupport.requestCount("GET", "/matchups") > fetched, 5000);
            tryVerify(() => !named("refreshIndicator") || !named("refreshIndicator").running, 5000);
            compare(named("searchField").text, "ве");
            compare(named("newMatchesStrip").count, 1);
            mouseClick(named("clearSearch"));
            tryCompare(named("newMatchesStrip"), "count", 6);
        }

        function test_keyboardOpensAConversation() {
            serveMatchups([matchup(4, "Дина", message(40, '"body":"Привет"')),
                           matchup(5, "Ева", message(50, '"body":"Как ты?"'))]);
            testSupport.serve("GET", "/matchups/5/messages", 200, page([1, 2], 1, 1));
            testSupport.serve("POST", "/matchups/5/read", 200, '{}');
            openPage("/matches");
            const list = named("conversationList");
            tryVerify(() => list.visible && list.count === 2, 5000);
            tryVerify(() => list.itemAtIndex(1) !== null); // laid out after the count
            list.forceActiveFocus(Qt.TabFocusReason);
            compare(list.currentIndex, 0);
            keyClick(Qt.Key_Down);
            keyClick(Qt.Key_Return);
            tryCompare(testSupport.scope.router, "location", "/chat/5", 5000);
        }

        function test_emptyAndError() {
            serveMatchups([]);
            openPage("/matches");
            const empty = named("matchupsEmpty");
            tryVerify(() => empty.visible, 5000);
            testSupport.go("/likes");
            mouseClick(findChild(empty, "brandButtonLabel"));
            tryCompare(testSupport.scope.router, "location", "/discover", 5000);

            testSupport.serve("GET", "/matchups", 500, '{"message":"Сервер недоступен"}');
            testSupport.scope.matchups.startReload();
            const error = named("matchupsError");
            tryVerify(() => error.visible, 5000);
            testSupport.serve("GET", "/matchups", 200, '{"data":[' + matchup(1, "Ольга") + ']}');
            mouseClick(findChild(error, "retryButton") || error);
            tryVerify(() => named("conversationList").visible, 5000);
        }

        // ---- a conversation ----

        function openChat(pageBody) {
            serveMatchups([matchup(7, "Анна", message(1, '"body":"x"'))]);
            testSupport.serve("GET", "/matchups/7/messages", 200, pageBody);
            openPage("/chat/7");
            const controller = named("chatController");
            controller.pollInterval = 600000; // the tests poll by hand
            // Conversations are kept for the run: each test starts this one afresh.
            named("chatComposer").draft = "";
            controller.retry();
            return controller;
        }
        function bubbleCount() {
            const list = named("messageList");
            return list.visible ? list.count : 0;
        }

        function test_historyLoadsUpwardsAndKeepsThePlace() {
            const ids = [];
            for (let i = 41; i <= 60; ++i)
                ids.push(i);
            const controller = openChat(page(ids, 1, 3));
            const list = named("messageList");
            tryVerify(() => list.visible && list.count === 20, 5000);
            tryVerify(() => list.itemAtIndex(0) !== null); // laid out after the count
            compare(named("chatTitle").text, "Анна");
            compare(named("lastSeen").text, "в сети");
            // Newest at the bottom: row 0 is message 60.
            compare(list.itemAtIndex(0).messageId, 60);
            verify(list.itemAtIndex(0).y > list.itemAtIndex(1).y);

            const older = [];
            for (let i = 21; i <= 40; ++i)
                older.push(i);
            // The last page: once it is in, nothing more is asked for.
            testSupport.serve("GET", "/matchups/7/messages", 200, page(older, 2, 2));
            // Scrolled to the oldest shown (again, until the rows are laid out).
            tryVerify(() => {
                list.positionViewAtEnd();
                return list.count === 40;
            }, 5000);
            wait(200);
            compare(testSupport.lastQuery("GET", "/matchups/7/messages"), "page=2");
            // The rows added above did not move message 41 under the reader (its row is made
            // once the list has laid out, later on a busy machine).
            tryVerify(() => list.itemAtIndex(19) !== null, 5000);
            const item41 = list.itemAtIndex(19);
            compare(item41.messageId, 41);

            // Opened again with both pages kept: it opens at the newest message, in sight
            // above the composer, not where the longer list first lays out.
            openPage("/chat/7");
            const again = named("messageList");
            tryVerify(() => again.visible && again.count === 40, 5000);
            wait(300);
            const newest = again.itemAtIndex(0);
            verify(newest !== null);
            compare(newest.messageId, 60);
            const bottom = newest.mapToItem(again, 0, newest.height).y;
            verify(bottom <= again.height + 1 && bottom > 0,
                   "the newest message ends at " + bottom + " in a list " + again.height + " high");
        }

        function test_sendTrimsKeepsDraftsAndText() {
            openChat(page([1], 1, 1));
            const field = named("messageField");
            tryVerify(() => named("messageList").visible, 5000);
            field.forceActiveFocus();
            // White space alone sends nothing.
            type("   ");
            keyClick(Qt.Key_Return);
            wait(100);
            compare(testSupport.requestCount("POST", "/matchups/7/messages"), 0);
            // Nothing to send: the send button is disabled, not only dimmed.
            verify(!named("sendButton").enabled);
            compare(testSupport.accessibleOf(named("sendButton")).disabled, true);
            field.text = "";

            // A refused send keeps the text and tells why.
            testSupport.serve("POST", "/matchups/7/messages", 422, '{"message":"Слишком часто"}');
            type("  ");
            field.insert(field.cursorPosition, "Привет");
            type("  ");
            keyClick(Qt.Key_Return, Qt.ShiftModifier);
            compare(field.text, "  Привет  \n");
            keyClick(Qt.Key_Return);
            tryCompare(toasts, "count", 1, 5000);
            compare(toasts.signalArguments[0][0], "Слишком часто");
            compare(testSupport.lastBody("POST", "/matchups/7/messages"), '{"body":"Привет"}');
            compare(field.text, "  Привет  \n");

            // Leaving and coming back finds the draft in the field.
            testSupport.go("/matches");
            openPage("/chat/7");
            tryCompare(named("messageField"), "text", "  Привет  \n", 5000);

            // Sent: the field empties and the message is the newest bubble.
            testSupport.serve("POST", "/matchups/7/messages", 201,
                              '{"data":' + message(2, '"body":"Привет","is_mine":true') + '}');
            named("messageField").forceActiveFocus();
            keyClick(Qt.Key_Return);
            tryCompare(named("messageField"), "text", "", 5000);
            tryVerify(() => bubbleCount() === 2, 5000);
            compare(named("messageList").itemAtIndex(0).body, "Привет");
            compare(findChild(named("messageList").itemAtIndex(0), "readMark").name, "done");
        }

        function test_textStopsAtTheLimit() {
            openChat(page([1], 1, 1));
            const field = named("messageField");
            field.text = "я".repeat(1999);
            field.cursorPosition = 1999;
            field.forceActiveFocus();
            field.insert(field.cursorPosition, "аб");
            compare(field.length, 2000);
        }

        function test_photoFromDisk_data() {
            return [
                { tag: "a large picture", w: 4000, h: 3000, source: "galleryEntry", sent: true,
                  problem: "" },
                { tag: "not a picture", w: 0, h: 0, source: "galleryEntry", sent: false,
                  problem: "не изображение" },
                { tag: "no camera", w: 10, h: 10, source: "cameraEntry", sent: false,
                  problem: "Камера недоступна" },
            ];
        }
        function test_photoFromDisk(data) {
            openChat(page([1], 1, 1));
            tryVerify(() => named("messageList").visible, 5000);
            const file = testSupport.writePicture(data.w > 0 ? "photo.png" : "notes.png",
                                                  data.w, data.h);
            testSupport.choosePhotos([file]);
            testSupport.serve("POST", "/matchups/7/photos", 201, '{"data":'
                + message(3, '"is_mine":true,"photo_url":"' + testSupport.servePhoto("/p/3.png", true) + '"')
                + '}');
            const before = testSupport.requestCount("POST", "/matchups/7/photos");
            mouseClick(named("photoButton"));
            const sheet = named("sourceSheet");
            tryCompare(sheet, "opened", true, 5000);
            mouseClick(findChild(sheet.contentItem, data.source));
            if (data.sent) {
                tryVerify(() => bubbleCount() === 2, 10000);
                const parts = testSupport.lastParts("/matchups/7/photos");
                compare(parts.length, 1);
                compare(parts[0].name, "photo");
                compare(parts[0].contentType, "image/jpeg");
                verify(parts[0].fileName.endsWith(".jpg"));
                tryCompare(named("sendProgress"), "visible", false, 5000);
                compare(testSupport.preparedUploads(), 0);
                compare(toasts.count, 0);
            } else {
                tryCompare(toasts, "count", 1, 10000);
                verify(toasts.signalArguments[0][0].indexOf(data.problem) >= 0,
                       toasts.signalArguments[0][0]);
                compare(toasts.signalArguments[0][1], true);
                compare(testSupport.requestCount("POST", "/matchups/7/photos"), before);
            }
        }

        function test_giftChosenFromTheCatalogue() {
            openChat(page([1], 1, 1));
            tryVerify(() => named("messageList").visible, 5000);
            testSupport.serve("GET", "/gifts", 200, '{"data":[{"key":"rose","emoji":"🌹","name":"Роза"},'
                              + '{"key":"bear","emoji":"🧸","name":"Мишка"}]}');
            testSupport.serve("POST", "/matchups/7/gifts", 201, '{"data":'
                + message(4, '"is_mine":true,"gift":{"key":"bear","emoji":"🧸","name":"Мишка"}') + '}');
            mouseClick(named("giftButton"));
            const sheet = named("giftSheet");
            tryCompare(sheet, "opened", true, 5000);
            mouseClick(findChild(sheet.contentItem, "gift_bear"));
            tryVerify(() => bubbleCount() === 2, 5000);
            compare(testSupport.lastBody("POST", "/matchups/7/gifts"), '{"gift":"bear"}');
            const bubble = named("messageList").itemAtIndex(0);
            compare(findChild(bubble, "giftEmoji").text, "🧸");
            compare(findChild(bubble, "bubbleText").visible, false);
            compare(bubble.Accessible.name.indexOf("Вы: Подарок"), 0);
        }

        function test_actionsFollowTheMessage_data() {
            return [
                { tag: "own text", row: 0, entries: ["react", "copy", "delete"] },
                { tag: "partner's text", row: 1, entries: ["react", "copy"] },
                { tag: "partner's photo", row: 2, entries: ["react"] },
            ];
        }
        function test_actionsFollowTheMessage(data) {
            // Newest first: own text (2), partner's text (1), partner's photo (0).
            openChat('{"data":[' + message(2, '"body":"Моё","is_mine":true,"reaction":"🔥"') + ','
                     + message(1, '"body":"Её"') + ','
                     + message(5, '"photo_url":"http://127.0.0.1:1/none.jpg"') + ']}');
            const list = named("messageList");
            tryVerify(() => list.visible && list.count === 3, 5000);
            tryVerify(() => list.itemAtIndex(2) !== null); // laid out after the count
            const bubble = findChild(list.itemAtIndex(data.row), "bubble");
            mouseClick(bubble, bubble.width / 2, bubble.height / 2, Qt.RightButton);
            const sheet = named("actionsSheet");
            tryCompare(sheet, "opened", true, 5000);
            compare(sheet.entries.map(e => e.key), data.entries);
            compare(sheet.entries[0].label, data.row === 0 ? "Изменить реакцию" : "Реакция");
            keyClick(Qt.Key_Escape);
            tryCompare(sheet, "visible", false);
        }

        function test_copyReactAndDelete() {
            openChat('{"data":[' + message(2, '"body":"Моё","is_mine":true') + ','
                     + message(1, '"body":"Её"') + ']}');
            const list = named("messageList");
            tryVerify(() => list.visible && list.count === 2, 5000);
            tryVerify(() => list.itemAtIndex(1) !== null); // laid out after the count

            // The menu key on the focused bubble, then copy.
            list.forceActiveFocus(Qt.TabFocusReason);
            compare(list.currentIndex, 0);
            keyClick(Qt.Key_F10, Qt.ShiftModifier);
            const sheet = named("actionsSheet");
            tryCompare(sheet, "opened", true, 5000);
            mouseClick(findChild(sheet.contentItem, "action_copy"));
            tryCompare(toasts, "count", 1, 5000);
            compare(toasts.signalArguments[0][0], "Текст скопирован");
            compare(testSupport.clipboardText(), "Моё");

            // A reaction from the options' set.
            testSupport.serve("POST", "/messages/1/reaction", 200,
                              '{"data":' + message(1, '"body":"Её","reaction":"😂"') + '}');
            list.currentIndex = 1;
            list.forceActiveFocus();
            keyClick(Qt.Key_Menu);
            tryCompare(sheet, "opened", true, 5000);
            mouseClick(findChild(sheet.contentItem, "action_react"));
            const reactions = named("reactionSheet");
            tryCompare(reactions, "opened", true, 5000);
            mouseClick(findChild(reactions.contentItem, "reaction_😂"));
            tryVerify(() => findChild(list.itemAtIndex(1), "reaction").text === "😂", 5000);
            compare(testSupport.lastBody("POST", "/messages/1/reaction"), '{"reaction":"😂"}');

            // Deleting asks first; "Отмена" keeps it, "Удалить" removes it.
            testSupport.serve("DELETE", "/messages/2", 200, '{}');
            const bubble = findChild(list.itemAtIndex(0), "bubble");
            mouseClick(bubble, 10, 10, Qt.RightButton);
            tryCompare(sheet, "opened", true, 5000);
            mouseClick(findChild(sheet.contentItem, "action_delete"));
            const confirm = named("deleteConfirm");
            tryCompare(confirm, "opened", true, 5000);
            keyClick(Qt.Key_Escape);
            tryCompare(confirm, "visible", false);
            compare(testSupport.requestCount("DELETE", "/messages/2"), 0);
            mouseClick(bubble, 10, 10, Qt.RightButton);
            tryCompare(sheet, "opened", true, 5000);
            mouseClick(findChild(sheet.contentItem, "action_delete"));
            tryCompare(confirm, "opened", true, 5000);
            confirm.answer(true);
            tryCompare(list, "count", 1, 5000);
            compare(testSupport.requestCount("DELETE", "/messages/2"), 1);
        }

        function test_reactionsWaitForTheOptions() {
            testSupport.serve("GET", "/options", 500, '{"message":"Нет"}');
            testSupport.reloadOptions();
            openChat('{"data":[' + message(1, '"body":"Её"') + ']}');
            const list = named("messageList");
            tryVerify(() => list.visible && list.count === 1, 5000);
            tryVerify(() => list.itemAtIndex(0) !== null); // laid out after the count
            const bubble = findChild(list.itemAtIndex(0), "bubble");
            mouseClick(bubble, 10, 10, Qt.RightButton);
            tryCompare(named("actionsSheet"), "opened", true, 5000);
            mouseClick(findChild(named("actionsSheet").contentItem, "action_react"));
            const reactions = named("reactionSheet");
            tryCompare(reactions, "opened", true, 5000);
            verify(findChild(reactions.contentItem, "reactionsLoading").visible);
            verify(!findChild(reactions.contentItem, "reaction_❤️"));
            keyClick(Qt.Key_Escape);
            tryCompare(reactions, "visible", false);
            testSupport.serve("GET", "/options", 200, options);
            testSupport.reloadOptions();
        }

        function test_unmatchAndBlockCloseTheChat_data() {
            return [
                { tag: "unmatch", item: "menuUnmatch", dialog: "unmatchConfirm",
                  title: "Расстаться с Анна?", method: "DELETE", path: "/matchups/7",
                  toast: "Пара удалена" },
                { tag: "block", item: "menuBlock", dialog: "blockConfirm",
                  title: "Заблокировать Анна?", method: "POST", path: "/blocks", toast: "" },
            ];
        }
        function test_unmatchAndBlockCloseTheChat(data) {
            testSupport.go("/matches");
            openChat(page([1], 1, 1));
            testSupport.scope.router.open("/chat/7");
            tryVerify(() => named("messageList").visible, 5000);
            testSupport.serve(data.method, data.path, 200, '{}');
            const fetched = testSupport.requestCount("GET", "/matchups");
            mouseClick(named("chatMenuButton"));
            const menu = named("chatMenu");
            tryCompare(menu, "opened", true, 5000);
            mouseClick(findChild(menu.contentItem, data.item) || named(data.item));
            const dialog = named(data.dialog);
            tryCompare(dialog, "opened", true, 5000);
            compare(dialog.title, data.title);
            dialog.answer(true);
            tryCompare(testSupport.scope.router, "location", "/matches", 5000);
            compare(testSupport.requestCount(data.method, data.path), 1);
            verify(testSupport.requestCount("GET", "/matchups") > fetched);
            if (data.toast.length > 0) {
                tryCompare(toasts, "count", 1, 5000);
                compare(toasts.signalArguments[0][0], data.toast);
                compare(toasts.signalArguments[0][1], false);
            } else {
                wait(100);
                compare(toasts.count, 0);
            }
        }

        // What the service should not send still lays out: a 2,000-character word, a reaction
        // outside the set, a gift the catalogue does not know, a time in the future.
        function test_oddMessagesKeepTheLayout() {
            const future = new Date(Date.now() + 86400000 * 400).toISOString();
            openChat('{"data":['
                     + '{"id":3,"matchup_id":7,"sender_id":3,"body":"' + "ж".repeat(2000)
                     + '","reaction":"🦄","created_at":"' + future + '"},'
                     + message(2, '"gift":{"key":"unknown","emoji":"🛸","name":"НЛО"}') + ','
                     + message(1, '"body":"Привет","is_mine":true') + ']}');
            const list = named("messageList");
            tryVerify(() => list.visible && list.count === 3, 5000);
            tryVerify(() => list.itemAtIndex(2) !== null); // laid out after the count
            const longRow = list.itemAtIndex(0);
            const bubble = findChild(longRow, "bubble");
            verify(bubble.width <= longRow.width * 0.78 + 1, bubble.width + " of " + longRow.width);
            verify(bubble.x >= 0);
            verify(findChild(longRow, "bubbleText").lineCount > 5);
            compare(findChild(longRow, "reaction").text, "🦄");
            compare(findChild(list.itemAtIndex(1), "giftEmoji").text, "🛸");
        }

        function test_withoutAPartner() {
            serveMatchups([]);
            testSupport.serve("GET", "/matchups/9/messages", 200, '{"data":[]}');
            testSupport.serve("POST", "/matchups/9/read", 200, '{}');
            openPage("/chat/9");
            tryVerify(() => named("chatEmpty").visible, 5000);
            compare(named("chatTitle").text, "Переписка");
            verify(!named("chatMenuButton").visible);
            verify(!named("partnerButton").enabled);
        }

        function test_pollRunsWhileOpenOnly() {
            openChat(page([1], 1, 1));
            tryVerify(() => named("messageList").visible, 5000);
            testSupport.serve("GET", "/matchups/7/messages", 200, page([1, 2], 1, 1));
            const polled = testSupport.requestCount("GET", "/matchups/7/messages");
            named("chatController").pollInterval = 100;
            tryVerify(() => bubbleCount() === 2, 5000);
            verify(testSupport.requestCount("GET", "/matchups/7/messages") > polled);
            testSupport.go("/matches");
            test.currentPage.destroy();
            wait(50);
            const after = testSupport.requestCount("GET", "/matchups/7/messages");
            wait(400);
            compare(testSupport.requestCount("GET", "/matchups/7/messages"), after);
        }

        // What the partner writes while the chat is open is a notification to a screen reader,
        // spoken wherever the focus is; the own messages are not.
        function test_partnerMessageIsSpoken() {
            const controller = openChat(page([1], 1, 1));
            tryVerify(() => named("messageList").visible, 5000);
            const news = named("partnerNews");
            verify(!news.visible);
            testSupport.serve("GET", "/matchups/7/messages", 200, page([1, 2], 1, 1));
            controller.poll();
            tryVerify(() => bubbleCount() === 2, 3000);
            wait(100);
            verify(!news.visible, "an own message was said");
            testSupport.serve("GET", "/matchups/7/messages", 200, page([1, 2, 3], 1, 1));
            controller.poll();
            tryVerify(() => news.visible, 3000);
            verify(news.text.startsWith("Анна: Сообщение 3"), news.text);
            const spoken = testSupport.accessibleOf(news);
            compare(spoken.role, Accessible.Notification);
            compare(spoken.name, news.text);
        }

        // With the window minimised (or hidden to the tray) the conversation is neither polled nor
        // marked read: what the partner writes meanwhile stays unread for the notifications.
        // Back in front it is fetched and read at once.
        function test_outOfSightNothingIsRead() {
            const controller = openChat(page([1], 1, 1));
            tryVerify(() => named("messageList").visible, 5000);
            verify(controller.inSight);
            const window = test.Window.window;
            window.showMinimized();
            tryCompare(controller, "inSight", false, 3000);
            testSupport.serve("GET", "/matchups/7/messages", 200, page([1, 2], 1, 1));
            const polled = testSupport.requestCount("GET", "/matchups/7/messages");
            const read = testSupport.requestCount("POST", "/matchups/7/read");
            controller.pollInterval = 100;
            wait(400);
            compare(testSupport.requestCount("GET", "/matchups/7/messages"), polled);
            compare(testSupport.requestCount("POST", "/matchups/7/read"), read);
            controller.pollInterval = 600000;
            window.showNormal();
            window.requestActivate();
            tryCompare(controller, "inSight", true, 3000);
            tryVerify(() => bubbleCount() === 2, 3000);
            tryVerify(() => testSupport.requestCount("POST", "/matchups/7/read") > read, 3000);
        }

        function test_errorViewRetries() {
            serveMatchups([matchup(8, "Инна", message(1, '"body":"x"'))]);
            testSupport.serve("GET", "/matchups/8/messages", 500, '{"message":"Сервер недоступен"}');
            openPage("/chat/8");
            const error = named("chatError");
            tryVerify(() => error.visible, 5000);
            testSupport.serve("GET", "/matchups/8/messages", 200, page([1], 1, 1));
            testSupport.serve("POST", "/matchups/8/read", 200, '{}');
            named("chatController").retry();
            tryVerify(() => named("messageList").visible, 5000);
        }
    }
}
