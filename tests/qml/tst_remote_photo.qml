import QtQuick
import QtTest
import Velmora.Widgets

Item {
    width: 400
    height: 400

    Component {
        id: photoComponent
        RemotePhoto {
            width: 120
            height: 160
        }
    }

    TestCase {
        name: "RemotePhoto"
        when: windowShown

        function test_placeholder_data() {
            return [
                { tag: "no address", path: "", ok: true, icon: "person", status: Image.Null },
                { tag: "404", path: "/photos/missing.png", ok: false, icon: "broken_image",
                  status: Image.Error },
                { tag: "loaded", path: "/photos/ok.png", ok: true, icon: "", status: Image.Ready },
            ];
        }
        function test_placeholder(data) {
            const url = data.path.length > 0 ? testSupport.servePhoto(data.path, data.ok) : "";
            const photo = createTemporaryObject(photoComponent, parent, { url: url });
            tryCompare(photo, "status", data.status, 5000);
            compare(photo.placeholderIcon, data.icon);
            compare(photo.fillMode, Image.PreserveAspectCrop);
        }
    }
}
