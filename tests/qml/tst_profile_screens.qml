import QtQuick
import QtTest
import Velmora
import Velmora.Widgets

// The user's own account screens over a fake service: the onboarding page, the profile tab and
// verification — what they show, and exactly what they send.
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
        id: test
        name: "ProfileScreens"
        when: windowShown

        readonly property string options: '{"genders":[],"seeking":[],'
            + '"relationship_goals":[{"value":"undecided","label":"Пока не знаю"},'
            + '{"value":"serious","label":"Серьёзные отношения","emoji":"💍"}],'
            + '"report_reasons":[],"reactions":[],"icebreakers":[]}'
        readonly property string interestList: '{"data":[' + [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]
            .map(i => '{"id":' + i + ',"name":"Интерес ' + i + '"' + (i === 1 ? ',"emoji":"🎨"' : '') + '}')
            .join(",") + ']}'

        property var screen: null

        // The service's user record: `photos` photos (ids 11…), and the given profile fields.
        function user(photos, profile, interests) {
            const list = [];
            for (let i = 0; i < photos; ++i)
                list.push('{"id":' + (11 + i) + ',"url":"http://127.0.0.1:9/p' + i + '.jpg","position":' + i
                          + ',"is_primary":' + (i === 0) + '}');
            const ids = interests || [];
            return '{"id":100,"name":"Я","email":"me@velmora.local","profile":{"gender":"female",'
                + '"birthdate":"2000-01-01","age":26,"seeking":"male","seeking_label":"Мужчин",'
                + '"relationship_goal":"serious","relationship_goal_label":"Серьёзные отношения",'
                + '"min_age_preference":25,"max_age_preference":35,"max_distance_preference":50,'
                + '"is_onboarded":true' + (profile ? ',' + profile : '') + '},"photos":[' + list.join(",")
                + '],"interests":[' + ids.map(i => '{"id":' + i + ',"name":"Интерес ' + i + '"}').join(",") + ']}';
        }
        function signInAs(record) {
            testSupport.serve("GET", "/auth/me", 200, '{"data":' + record + '}');
            testSupport.signInAs(record);
            tryVerify(() => testSupport.scope.session.status === 2, 5000); // authenticated
        }
        // The next refresh of the session reads `record`.
        function serveMe(record) {
            testSupport.serve("GET", "/auth/me", 200, '{"data":' + record + '}');
        }
        function openPage(path) {
            const page = createTemporaryObject(routePage, root, { scope: testSupport.scope, path: path });
            tryVerify(() => page.status === Loader.Ready, 5000);
            screen = page.item;
            return screen;
        }
        function controller() {
            return findChild(screen, "controller");
        }
        function named(name) {
            return findChild(screen, name);
        }
        function clickOn(item) {
            verify(item, "nothing to click");
            mouseClick(item);
        }
        function lastToast() {
            return toasts.count > 0 ? toasts.signalArguments[toasts.count - 1][0] : "";
        }

        function initTestCase() {
            testSupport.serve("GET", "/options", 200, options);
            testSupport.serve("GET", "/cities", 200, '{"data":[{"name":"Москва"},{"name":"Санкт-Петербург"},{"name":"Казань"}]}');
            testSupport.serve("GET", "/interests", 200, interestList);
            testSupport.serve("GET", "/discover", 200, '{"data":[],"meta":{}}');
            testSupport.reloadOptions();
            // The lists may have been read by other tests with other answers.
            testSupport.scope.cities.reload();
            testSupport.scope.interests.reload();
        }
        function cleanupTestCase() {
            // Back to what the other tests expect of the shared scope.
            testSupport.serveOptions(true);
            testSupport.reloadOptions();
            testSupport.signIn();
            tryVerify(() => testSupport.scope.session.onboarded, 5000);
        }
        function init() {
            toasts.clear();
            testSupport.choosePhotos([]);
        }

        // ---- onboarding ----

        function openOnboarding() {
            signInAs(user(0, '"is_onboarded":false,"relationship_goal":"undecided"'));
            openPage("/onboarding");
            tryVerify(() => named("goalField") && named("goalField").visible, 5000);
        }
        function pictures(prefix, count) {
            const paths = [];
            for (let i = 0; i < count; ++i)
                paths.push(testSupport.writePicture(prefix + i + ".jpg", 400, 500));
            return paths;
        }

        function test_onboardingKeepsSixPhotos() {
            openOnboarding();
            testSupport.choosePhotos(pictures("a", 4));
            clickOn(named("addPhoto"));
            tryCompare(controller().photos, "length", 4); // the controller
            compare(testSupport.lastChooseLimit(), 6);
            toasts.clear();
            testSupport.choosePhotos(pictures("b", 5));
            clickOn(named("addPhoto"));
            tryCompare(controller().photos, "length", 6);
            // What did not fit is said, not dropped silently.
            tryCompare(toasts, "count", 1, 5000);
            compare(lastToast(), "Добавлено фото: 2. Больше 6 фото в анкете быть не может.");
            verify(!named("addPhoto").visible);
            clickOn(named("removePhoto5"));
            compare(controller().photos.length, 5);
            verify(named("addPhoto").visible);

            // Not an image: refused with a toast, nothing added.
            toasts.clear();
            testSupport.choosePhotos([testSupport.writePicture("not.jpg", 0, 0)]);
            clickOn(named("addPhoto"));
            tryVerify(() => toasts.count > 0, 5000);
            verify(lastToast().indexOf("not.jpg") >= 0, lastToast());
            compare(controller().photos.length, 5);
        }

        function test_onboardingWithoutPhotoSendsNothing() {
            openOnboarding();
            const before = testSupport.requestCount("POST", "/photos");
            const patches = testSupport.requestCount("PATCH", "/profile");
            named("finishOnboarding").clicked();
            compare(lastToast(), "Добавьте хотя бы одно фото.");
            compare(testSupport.requestCount("POST", "/photos"), before);
            compare(testSupport.requestCount("PATCH", "/profile"), patches);
        }

        function test_onboardingInterestLimit() {
            openOnboarding();
            for (let i = 1; i <= 11; ++i)
                named("interest_" + i).clicked();
            verify(named("interest_10").selected);
            verify(!named("interest_11").selected, "an eleventh interest was taken");
            named("interest_2").clicked();
            named("interest_11").clicked();
            verify(named("interest_11").selected);
        }

        function test_onboardingFinish_data() {
            return [
                { tag: "photos only", bio: "", city: "", goal: "", interests: [],
                  body: '{"relationship_goal":"undecided","interests":[]}' },
                { tag: "only spaces in the bio", bio: "   ", city: "", goal: "", interests: [],
                  body: '{"relationship_goal":"undecided","interests":[]}' },
                { tag: "everything", bio: "  Люблю горы  ", city: "Казань", goal: "serious",
                  interests: [3, 1],
                  body: '{"bio":"Люблю горы","city":"Казань","relationship_goal":"serious","interests":[3,1]}' },
            ];
        }
        function test_onboardingFinish(data) {
            openOnboarding();
            testSupport.choosePhotos(pictures("f", 2));
            clickOn(named("addPhoto"));
            tryCompare(controller().photos, "length", 2);
            findChild(screen, "onboardingBio").text = data.bio;
            if (data.city.length > 0) {
                clickOn(named("cityField"));
                const search = named("cityFieldSearch");
                tryVerify(() => search.activeFocus, 3000);
                search.text = "каз";
                tryCompare(named("cityFieldList"), "count", 1);
                keyClick(Qt.Key_Return);
                tryCompare(screen, "city", data.city);
            }
            if (data.goal.length > 0) {
                clickOn(named("goalField"));
                tryVerify(() => named("goalFieldList").activeFocus, 3000);
                keyClick(Qt.Key_Down);
                keyClick(Qt.Key_Return);
                tryCompare(screen, "goal", data.goal);
            }
            for (const id of data.interests)
                named("interest_" + id).clicked();

            testSupport.serve("POST", "/photos", 201, '{"data":[]}');
            testSupport.serve("PATCH", "/profile", 200, '{"data":' + user(2) + '}');
            serveMe(user(2));
            const uploads = testSupport.requestCount("POST", "/photos");
            named("finishOnboarding").clicked();
            tryVerify(() => testSupport.scope.session.onboarded, 5000);
            compare(testSupport.requestCount("POST", "/photos"), uploads + 1);
            const parts = testSupport.lastParts("/photos");
            compare(parts.length, 2);
            compare(parts.map(p => p.name), ["photos[]", "photos[]"]);
            // Each part is named after the picked file.
            compare(parts.map(p => p.fileName), ["f0.jpg", "f1.jpg"]);
            compare(testSupport.lastBody("PATCH", "/profile"), data.body);
        }

        function test_onboardingFailureKeepsAnswers() {
            openOnboarding();
            testSupport.choosePhotos(pictures("k", 2));
            clickOn(named("addPhoto"));
            tryCompare(controller().photos, "length", 2);
            findChild(screen, "onboardingBio").text = "Не потеряйте меня";
            named("interest_4").clicked();
            testSupport.serve("POST", "/photos", 422, '{"message":"Фото слишком большое"}');
            named("finishOnboarding").clicked();
            tryCompare(controller(), "finishing", false, 5000);
            tryVerify(() => lastToast() === "Фото слишком большое", 5000);
            compare(controller().photos.length, 2);
            compare(findChild(screen, "onboardingBio").text, "Не потеряйте меня");
            verify(named("interest_4").selected);
            verify(!testSupport.scope.session.onboarded);
        }

        function test_onboardingBioCountsWhatIsSeen() {
            openOnboarding();
            const area = findChild(screen, "onboardingBio");
            area.text = "😀".repeat(501);
            compare(findChild(screen, "onboardingBioCounter").text, "500 / 500");
            compare(area.text, "😀".repeat(500));
        }

        // ---- the profile tab ----

        function test_profileShowsCompleteness_data() {
            return [
                { tag: "half", photos: 1, profile: '"bio":"Привет","city":"Москва"', interests: [1, 2],
                  percent: 50, missing: ["Три фото и больше", "Выбрать три интереса", "Пройти верификацию"],
                  hint: false },
                { tag: "all done", photos: 3,
                  profile: '"bio":"Привет","city":"Москва","is_verified":true', interests: [1, 2, 3],
                  percent: 100, missing: [], hint: true },
                { tag: "nothing yet", photos: 0, profile: '', interests: [], percent: 0,
                  missing: ["Добавить фото", "Три фото и больше", "Рассказать о себе", "Указать город",
                            "Выбрать три интереса", "Пройти верификацию"], hint: false },
            ];
        }
        function test_profileShowsCompleteness(data) {
            signInAs(user(data.photos, data.profile, data.interests));
            openPage("/profile");
            const ctl = controller();
            tryVerify(() => ctl.hasMe, 5000);
            compare(named("completeness").text, "Анкета заполнена на " + data.percent + "%");
            compare(ctl.missing, data.missing);
            compare(named("completeIcon").visible, data.missing.length === 0);
            compare(ctl.photos.length, data.photos);
            compare(named("verifiedBadge").visible, data.percent === 100);
        }

        function test_profileRows() {
            signInAs(user(2, '"city":"Москва","height":180,"zodiac":"Лев"', [1, 2]));
            openPage("/profile");
            const ctl = controller();
            tryVerify(() => ctl.hasMe, 5000);
            compare(named("profileName").text, "Я, 26");
            compare(ctl.details, "Москва · Лев · 180 см");
            compare(named("rowBio").subtitle, "Расскажите пару фраз о себе");
            compare(named("rowInterests").subtitle, "Интерес 1, Интерес 2");
            compare(named("rowCity").subtitle, "Москва");
            compare(named("rowGoal").subtitle, "Серьёзные отношения");
            compare(named("rowHeight").subtitle, "180 см");
            compare(named("rowSearch").subtitle, "Мужчин · 25–35 лет · до 50 км");
            compare(named("rowVerification").subtitle, "Подтвердите анкету — так больше доверия");
        }

        function test_profileSaves_data() {
            return [
                { tag: "bio", row: "rowBio", sheet: "bioDialog", answer: "Новый текст",
                  body: '{"bio":"Новый текст"}', deck: false },
                { tag: "interests", row: "rowInterests", sheet: "interestsSheet", answer: [5, 2],
                  body: '{"interests":[5,2]}', deck: true },
                { tag: "city", row: "rowCity", sheet: "citySheet", answer: "Казань",
                  body: '{"city":"Казань"}', deck: true },
                { tag: "goal", row: "rowGoal", sheet: "goalSheet", answer: "serious",
                  body: '{"relationship_goal":"serious"}', deck: false },
                { tag: "height", row: "rowHeight", sheet: "heightSheet", answer: 172,
                  body: '{"height":172}', deck: false },
                { tag: "no height", row: "rowHeight", sheet: "heightSheet", answer: 0,
                  body: '{"height":null}', deck: false },
                { tag: "search", row: "rowSearch", sheet: "searchSheet",
                  answer: { max_distance_preference: 30, seeking: "everyone", min_age_preference: 20,
                            max_age_preference: 40 },
                  body: '{"seeking":"everyone","min_age_preference":20,"max_age_preference":40,"max_distance_preference":30}',
                  deck: true },
            ];
        }
        function test_profileSaves(data) {
            signInAs(user(2));
            testSupport.scope.deck.reload();
            tryVerify(() => !testSupport.scope.deck.state.loading, 5000);
            openPage("/profile");
            tryVerify(() => controller().hasMe, 5000);
            testSupport.serve("PATCH", "/profile", 200, '{"data":' + user(2) + '}');
            const patches = testSupport.requestCount("PATCH", "/profile");
            const decks = testSupport.requestCount("GET", "/discover");
            const mes = testSupport.requestCount("GET", "/auth/me");
            clickOn(named(data.row));
            const sheet = findChild(screen, data.sheet);
            tryVerify(() => sheet.opened, 3000);
            sheet.answer(data.answer);
            tryVerify(() => testSupport.requestCount("PATCH", "/profile") === patches + 1, 5000);
            tryCompare(controller(), "busy", false, 5000);
            compare(testSupport.lastBody("PATCH", "/profile"), data.body);
            // The account is read again; the deck only when the change decides who is in it.
            verify(testSupport.requestCount("GET", "/auth/me") > mes);
            if (data.deck) {
                tryVerify(() => testSupport.requestCount("GET", "/discover") > decks, 5000);
            } else {
                wait(300);
                compare(testSupport.requestCount("GET", "/discover"), decks);
            }
        }

        function test_profileSheetDismissedSendsNothing() {
            signInAs(user(2));
            openPage("/profile");
            tryVerify(() => controller().hasMe, 5000);
            const patches = testSupport.requestCount("PATCH", "/profile");
            clickOn(named("rowCity"));
            const sheet = findChild(screen, "citySheet");
            tryVerify(() => sheet.opened, 3000);
            keyClick(Qt.Key_Escape);
            tryVerify(() => !sheet.visible, 3000);
            wait(200);
            compare(testSupport.requestCount("PATCH", "/profile"), patches);
        }

        function openProfile(photos) {
            signInAs(user(photos));
            openPage("/profile");
            tryVerify(() => controller().hasMe, 5000);
            tryCompare(controller().photos, "length", photos);
        }

        function test_photoMenuAndActions() {
            openProfile(3);
            // The main photo offers only "Удалить".
            clickOn(named("photoMenu0"));
            let menu = named("photo0").menu;
            tryVerify(() => menu.opened, 3000);
            compare(menu.itemAt(0).visible, false); // "Сделать главным"
            compare(menu.itemAt(1).text, "Удалить");
            keyClick(Qt.Key_Escape);
            tryVerify(() => !menu.visible, 3000);

            testSupport.serve("POST", "/photos/12/primary", 200, '{"data":[]}');
            clickOn(named("photoMenu1"));
            menu = named("photo1").menu;
            tryVerify(() => menu.opened, 3000);
            menu.itemAt(0).triggered();
            tryVerify(() => testSupport.requestCount("POST", "/photos/12/primary") === 1, 5000);
            tryCompare(controller(), "busy", false, 5000);

            // Delete: cancelled sends nothing, confirmed sends the DELETE.
            const confirm = findChild(screen, "photoDeleteConfirm");
            controller().deletePhoto(13);
            tryVerify(() => confirm.opened, 3000);
            clickOn(findChild(confirm, "confirmCancel"));
            tryVerify(() => !confirm.visible, 3000);
            compare(testSupport.requestCount("DELETE", "/photos/13"), 0);
            testSupport.serve("DELETE", "/photos/13", 200, '{"data":[]}');
            controller().deletePhoto(13);
            tryVerify(() => confirm.opened, 3000);
            clickOn(findChild(confirm, "confirmAccept"));
            tryVerify(() => testSupport.requestCount("DELETE", "/photos/13") === 1, 5000);
        }

        function test_photoReorder_data() {
            return [
                { tag: "first to last by drag", from: 0, to: 2, body: '{"ids":[12,13,11]}' },
                { tag: "last to first by drag", from: 2, to: 0, body: '{"ids":[13,11,12]}' },
                { tag: "Ctrl+Right", from: 0, key: Qt.Key_Right, body: '{"ids":[12,11,13]}' },
                { tag: "Ctrl+Left", from: 2, key: Qt.Key_Left, body: '{"ids":[11,13,12]}' },
            ];
        }
        function test_photoReorder(data) {
            openProfile(3);
            testSupport.serve("POST", "/photos/reorder", 200, '{"data":[]}');
            const before = testSupport.requestCount("POST", "/photos/reorder");
            const tile = named("photo" + data.from);
            if (data.key !== undefined) {
                tile.forceActiveFocus();
                keyClick(data.key, Qt.ControlModifier);
            } else {
                // Held down, then dragged; positions in the strip, which does not move.
                const strip = named("photoStrip");
                const step = 104;
                const startX = data.from * step + 40;
                const endX = data.to * step + 40;
                mousePress(strip, startX, 60);
                wait(500);
                mouseMove(strip, (startX + endX) / 2, 60);
                mouseMove(strip, endX, 60);
                mouseRelease(strip, endX, 60);
            }
            tryVerify(() => testSupport.requestCount("POST", "/photos/reorder") === before + 1, 5000);
            compare(testSupport.lastBody("POST", "/photos/reorder"), data.body);
            // Nothing moved here: the strip shows the service's order again.
            compare(controller().photos.map(p => p.id), [11, 12, 13]);
        }

        function test_addPhotoLimits() {
            openProfile(5);
            testSupport.serve("POST", "/photos", 201, '{"data":[]}');
            testSupport.choosePhotos(pictures("p", 2));
            const uploads = testSupport.requestCount("POST", "/photos");
            clickOn(named("addPhoto"));
            tryVerify(() => testSupport.requestCount("POST", "/photos") === uploads + 1, 5000);
            tryCompare(controller(), "busy", false, 5000);
            compare(testSupport.lastChooseLimit(), 1);
            compare(testSupport.lastParts("/photos").length, 1);

            // A refusal of the service arrives as its message.
            testSupport.serve("POST", "/photos", 422, '{"message":"Можно загрузить не больше 6 фото."}');
            testSupport.choosePhotos(pictures("q", 1));
            clickOn(named("addPhoto"));
            tryVerify(() => lastToast() === "Можно загрузить не больше 6 фото.", 5000);

            openProfile(6);
            verify(!named("addPhoto").visible);
            const dialogs = testSupport.dialogsOpened();
            controller().addPhoto();
            compare(lastToast(), "Больше шести фото загрузить нельзя.");
            compare(testSupport.dialogsOpened(), dialogs);
        }

        function test_preview() {
            openProfile(0);
            clickOn(named("previewButton"));
            compare(lastToast(), "Добавьте фото — без него анкета не показывается в колоде.");
            verify(!findChild(screen, "cardPreview").visible);

            openProfile(2);
            clickOn(named("previewButton"));
            const preview = findChild(screen, "cardPreview");
            tryVerify(() => preview.opened, 3000);
            verify(preview.contentItem.width <= 380);
            keyClick(Qt.Key_Escape);
            tryVerify(() => !preview.visible, 3000);
        }

        function test_titleBarOpensSettingsAndRowVerification_data() {
            return [
                { tag: "settings", item: "settingsButton", path: "/settings" },
                { tag: "verification", item: "rowVerification", path: "/verification" },
            ];
        }
        function test_titleBarOpensSettingsAndRowVerification(data) {
            openProfile(1);
            testSupport.go("/profile");
            clickOn(named(data.item));
            tryCompare(testSupport.scope.router, "location", data.path, 3000);
            testSupport.go("/profile");
        }

        // ---- verification ----

        function verificationState(body) {
            testSupport.serve("GET", "/verification", 200, body);
            testSupport.scope.profile.verificationState.reload();
        }

        function test_verificationStates_data() {
            const submission = (status) => '{"id":5,"status":"' + status + '","created_at":"2026-12-01T10:00:00Z"}';
            return [
                { tag: "verified beats a pending submission",
                  body: '{"is_verified":true,"data":' + submission("pending") + '}',
                  title: "Анкета подтверждена", buttons: false },
                { tag: "pending", body: '{"is_verified":false,"data":' + submission("pending") + '}',
                  title: "Селфи на проверке", buttons: false },
                { tag: "rejected", body: '{"is_verified":false,"data":' + submission("rejected") + '}',
                  title: "Заявка отклонена", buttons: true, label: "Отправить ещё раз" },
                { tag: "no submission", body: '{"is_verified":false,"data":null}',
                  title: "Анкета не подтверждена", buttons: true, label: "Сделать селфи" },
                { tag: "no flag at all", body: '{}',
                  title: "Анкета не подтверждена", buttons: true, label: "Сделать селфи" },
                { tag: "another status", body: '{"is_verified":false,"data":' + submission("approved") + '}',
                  title: "Анкета не подтверждена", buttons: true, label: "Отправить ещё раз" },
            ];
        }
        function test_verificationStates(data) {
            signInAs(user(1));
            verificationState(data.body);
            openPage("/verification");
            tryCompare(named("statusTitle"), "text", data.title, 5000);
            compare(named("submitSelfie").visible, data.buttons);
            compare(named("submitFromGallery").visible, data.buttons);
            if (data.buttons)
                compare(named("submitSelfie").text, data.label);
        }

        function test_verificationSubmit() {
            signInAs(user(1));
            verificationState('{"is_verified":false,"data":null}');
            openPage("/verification");
            tryCompare(named("statusTitle"), "text", "Анкета не подтверждена", 5000);

            // No camera here: the picker says so and nothing is sent.
            clickOn(named("submitSelfie"));
            tryVerify(() => lastToast().indexOf("Камера") === 0, 3000);
            compare(testSupport.requestCount("POST", "/verification"), 0);

            // Nothing picked: nothing sent.
            testSupport.choosePhotos([]);
            clickOn(named("submitFromGallery"));
            wait(200);
            compare(testSupport.requestCount("POST", "/verification"), 0);

            // Refused: no success toast, the service's message, the error view.
            testSupport.choosePhotos([testSupport.writePicture("selfie.jpg", 900, 1200)]);
            testSupport.serve("POST", "/verification", 422, '{"message":"Лицо не видно"}');
            toasts.clear();
            clickOn(named("submitFromGallery"));
            tryVerify(() => lastToast() === "Лицо не видно", 5000);
            verify(toasts.signalArguments.every(a => a[0] !== "Селфи отправлено на проверку"));
            tryVerify(() => named("verificationError").visible, 3000);

            // Retry reads the state again; then a sent selfie waits for review.
            clickOn(findChild(named("verificationError"), "retryButton") || named("verificationError"));
            tryVerify(() => named("submitFromGallery").visible, 5000);
            compare(named("statusTitle").text, "Анкета не подтверждена");
            testSupport.serve("POST", "/verification", 201,
                              '{"data":{"id":9,"status":"pending","created_at":"2026-12-15T10:00:00Z"}}');
            testSupport.choosePhotos([testSupport.writePicture("selfie.png", 900, 1200)]);
            clickOn(named("submitFromGallery"));
            tryVerify(() => lastToast() === "Селфи отправлено на проверку", 5000);
            tryCompare(named("statusTitle"), "text", "Селфи на проверке", 5000);
            verify(!named("submitSelfie").visible);
            const parts = testSupport.lastParts("/verification");
            compare(parts.length, 1);
            compare(parts[0].name, "photo");
            compare(parts[0].contentType, "image/jpeg");
            compare(parts[0].fileName, "selfie.jpg"); // the PNG went as a JPEG under its own name
        }

        function test_anotherAccountReadsItsOwnState() {
            signInAs(user(1));
            verificationState('{"is_verified":true,"data":null}');
            const state = testSupport.scope.profile.verificationState;
            tryVerify(() => state.hasValue && !state.loading, 5000);
            testSupport.serve("GET", "/verification", 200, '{"is_verified":false,"data":null}');
            const reads = testSupport.requestCount("GET", "/verification");
            signInAs(user(1).replace('"id":100', '"id":200'));
            tryVerify(() => testSupport.requestCount("GET", "/verification") === reads + 1, 5000);
            tryVerify(() => state.hasValue && !state.loading, 5000);
            // The same account again keeps what it has.
            signInAs(user(1).replace('"id":100', '"id":200'));
            wait(200);
            compare(testSupport.requestCount("GET", "/verification"), reads + 1);
            signInAs(user(1));
        }
    }
}
