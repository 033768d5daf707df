import QtQuick
import QtTest
import Velmora

// A list read from its holder into a model with named roles, shown by a grid: the pattern
// every list screen follows.
Item {
    id: root
    width: 600
    height: 600

    LikesController {
        id: controller
        likes: testSupport.scope.likes
    }

    GridView {
        id: grid
        anchors.fill: parent
        cellWidth: 200
        cellHeight: 100
        model: controller.likesModel
        delegate: Text {
            required property string name
            required property var age
            required property int userId
            objectName: "person_" + userId
            text: name + ", " + age
        }
    }

    TestCase {
        name: "LikesList"
        when: windowShown

        function test_rowsFollowTheHolder() {
            testSupport.serveLikes(3, 7);
            controller.likes.retry();
            tryCompare(controller.likesModel, "count", 3, 5000);
            compare(controller.likesTotal, 7);
            tryVerify(() => findChild(grid, "person_2") !== null);
            compare(findChild(grid, "person_2").text, "Человек 2, 22");

            // A refresh keeps the rows on screen until the new list replaces them.
            testSupport.serveLikes(1, 1);
            controller.likes.retry();
            compare(controller.likesModel.count, 3);
            tryCompare(controller.likesModel, "count", 1, 5000);
            compare(controller.likesTotal, 1);
            tryVerify(() => findChild(grid, "person_2") === null);
            verify(findChild(grid, "person_1") !== null);
        }
    }
}
