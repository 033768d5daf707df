import QtQuick
import QtTest
import Velmora
import Velmora.Widgets
import Velmora.features.editors

// The edit sheets give a value or nothing, and never talk to the service.
Item {
    id: root
    width: 800
    height: 800

    EditHeightSheet { id: heightSheet }
    EditBioDialog { id: bioDialog }
    EditGoalSheet { id: goalSheet; options: testSupport.scope.options }
    EditCitySheet { id: citySheet; cities: testSupport.scope.cities }
    EditInterestsSheet { id: interestsSheet; interests: testSupport.scope.interests }
    SignalSpy { id: finished; signalName: "finished" }
    SignalSpy { id: toasts; target: Toasts; signalName: "requested" }

    TestCase {
        name: "EditSheets"
        when: windowShown

        function init() {
            finished.clear();
            toasts.clear();
        }
        function answerOf(sheet, act) {
            finished.target = sheet;
            finished.clear();
            tryCompare(sheet, "opened", true, 3000);
            act();
            tryVerify(() => finished.count > 0, 3000);
            tryCompare(sheet, "visible", false);
            return finished.signalArguments[0][0];
        }

        function test_height() {
            heightSheet.edit(0);
            compare(answerOf(heightSheet, () => {
                compare(findChild(heightSheet.contentItem, "heightValue").text, "175 см");
                mouseClick(findChild(heightSheet.contentItem, "heightSave"));
            }), 175);
            heightSheet.edit(182);
            compare(answerOf(heightSheet, () => mouseClick(findChild(heightSheet.contentItem, "heightNone"))), 0);
            heightSheet.edit(182);
            compare(answerOf(heightSheet, () => keyClick(Qt.Key_Escape)), null);
        }

        function test_bio() {
            bioDialog.edit("Привет");
            compare(answerOf(bioDialog, () => {
                const field = findChild(bioDialog.contentItem, "bioField");
                compare(field.text, "Привет");
                field.text = "   ";
                mouseClick(findChild(bioDialog.footer, "bioSave"));
            }), "");
            bioDialog.edit("");
            compare(answerOf(bioDialog, () => {
                const field = findChild(bioDialog.contentItem, "bioField");
                field.text = "x".repeat(600);
                compare(field.length, 500);
                mouseClick(findChild(bioDialog.footer, "bioCancel"));
            }), null);
        }

        function test_goal() {
            testSupport.serve("GET", "/options", 200, '{"relationship_goals":[{"value":"serious",'
                              + '"label":"Серьёзные отношения","emoji":"💍"},{"value":"chat","label":"Общение"}]}');
            testSupport.reloadOptions();
            goalSheet.edit("chat");
            compare(answerOf(goalSheet, () => {
                tryVerify(() => findChild(goalSheet.contentItem, "goal_serious") !== null, 3000);
                compare(findChild(goalSheet.contentItem, "goal_serious").text, "💍 Серьёзные отношения");
                mouseClick(findChild(goalSheet.contentItem, "goal_serious"));
            }), "serious");
            testSupport.serveOptions(true);
            testSupport.reloadOptions();
        }

        function test_city() {
            testSupport.serve("GET", "/cities", 200, '{"data":[{"name":"Москва"},{"name":"Мытищи"},{"name":"Химки"}]}');
            testSupport.scope.cities.reload();
            citySheet.edit("Химки");
            compare(answerOf(citySheet, () => {
                const list = findChild(citySheet.contentItem, "cityList");
                tryCompare(list, "count", 3, 3000);
                keyClick("M"); // latin: no match
                tryCompare(list, "count", 0);
                findChild(citySheet.contentItem, "citySearch").text = " МЫТ ";
                tryCompare(list, "count", 1);
                keyClick(Qt.Key_Down);
                keyClick(Qt.Key_Return);
            }), "Мытищи");
        }

        function test_interests() {
            const all = [];
            for (let i = 1; i <= 12; ++i)
                all.push('{"id":' + i + ',"name":"Интерес ' + i + '"}');
            testSupport.serve("GET", "/interests", 200, '{"data":[' + all.join(",") + ']}');
            testSupport.scope.interests.reload();
            interestsSheet.edit([3, 1]);
            compare(answerOf(interestsSheet, () => {
                tryVerify(() => findChild(interestsSheet.contentItem, "interest_12") !== null, 3000);
                for (let i = 4; i <= 12; ++i)
                    mouseClick(findChild(interestsSheet.contentItem, "interest_" + i));
                compare(toasts.count, 1); // the twelfth did not fit
                compare(findChild(interestsSheet.contentItem, "interestsCount").text, "Выбрано 10 из 10");
                mouseClick(findChild(interestsSheet.contentItem, "interestsSave"));
            }), [3, 1, 4, 5, 6, 7, 8, 9, 10, 11]);
        }
    }
}
