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
                { tag: "loaded", path: "/photos/ok.png", ok: true, icon: "", status: Image.Ready,
                  requests: 1 },
                // The same peer under another name is another origin than the service's: its
                // photo is never asked for.
                { tag: "another origin", path: "/photos/elsewhere.png", ok: true, foreign: true,
                  icon: "broken_image", status: Image.Error, requests: 0 },
            ];
        }
        function test_placeholder(data) {
            let url = data.path.length > 0 ? testSupport.servePhoto(data.path, data.ok) : "";
            if (data.foreign)
                url = url.replace("127.0.0.1", "localhost");
            const photo = createTemporaryObject(photoComponent, parent, { url: url });
            tryCompare(photo, "status", data.status, 5000);
            compare(photo.placeholderIcon, data.icon);
            compare(photo.fillMode, Image.PreserveAspectCrop);
            if (data.requests !== undefined)
                compare(testSupport.pathRequests(data.path), data.requests);
        }

        // The photo itself is cut to the rounded corners: a corner shows what is behind it,
        // the middle and the edges' centres show the photo (blue). The software renderer (the
        // offscreen runs) keeps square corners; the same test runs on OpenGL under Xvfb.
        function test_roundedCorners_data() {
            return [
                { tag: "square corners", radius: 0, corner: "blue" },
                { tag: "rounded", radius: 24, corner: "behind" },
            ];
        }
        function test_roundedCorners(data) {
            const url = testSupport.servePhoto("/photos/corners.png", true);
            const photo = createTemporaryObject(photoComponent, parent,
                                                { url: url, radius: data.radius, color: "red" });
            tryCompare(photo, "status", Image.Ready, 5000);
            waitForRendering(photo);
            const image = grabImage(photo);
            const blue = (x, y) => Qt.colorEqual(image.pixel(x, y), "blue");
            verify(blue(60, 80));
            verify(blue(60, 1) && blue(1, 80) && blue(118, 80) && blue(60, 158));
            const gpu = GraphicsInfo.api !== GraphicsInfo.Software;
            if (data.corner === "blue" || !gpu) {
                verify(blue(0, 0) && blue(119, 159));
            } else {
                // Outside the curve neither the photo nor the placeholder's colour is drawn.
                verify(!blue(1, 1) && !blue(118, 158));
                verify(!Qt.colorEqual(image.pixel(1, 1), "red"));
            }
        }
    
        // The picture is decoded to cover the item at its pixels, whatever its shape, and no
        // larger: a wide photo by its height, a tall one by its width, a small one scaled up.
        // Nothing is mipmapped.
        function test_decodedAtShownSize_data() {
            return [
                { tag: "wide", width: 1280, height: 720, decoded: Qt.size(284, 160) },
                { tag: "tall", width: 720, height: 1280, decoded: Qt.size(120, 213) },
                { tag: "smaller than shown", width: 60, height: 80, decoded: Qt.size(120, 160) },
            ];
        }
        function test_decodedAtShownSize(data) {
            const url = testSupport.servePhoto("/photos/" + data.tag + ".png", true, data.width,
                                               data.height);
            const photo = createTemporaryObject(photoComponent, parent, { url: url });
            tryCompare(photo, "status", Image.Ready, 5000);
            let image = null;
            for (let i = 0; i < photo.children.length; ++i) {
                if (photo.children[i].sourceSize !== undefined)
                    image = photo.children[i];
            }
            verify(image !== null);
            const dpr = Screen.devicePixelRatio;
            fuzzyCompare(image.implicitWidth, Math.round(data.decoded.width * dpr), 1);
            fuzzyCompare(image.implicitHeight, Math.round(data.decoded.height * dpr), 1);
            verify(!image.mipmap);
        }

        // A fade darkens the lower part of the photo and leaves the upper half as it is, drawn
        // with the photo by the rounding shader; elsewhere `fadeDrawn` is false and the photo
        // is drawn as it is, for the caller's own gradient.
        function test_fade_data() {
            return [
                { tag: "photo, rounded", radius: 24, loaded: true },
                { tag: "photo, square", radius: 0, loaded: true },
                { tag: "placeholder", radius: 24, loaded: false },
            ];
        }
        function test_fade(data) {
            const url = data.loaded ? testSupport.servePhoto("/photos/fade.png", true) : "";
            const photo = createTemporaryObject(photoComponent, parent,
                                                { url: url, radius: data.radius, fade: "black" });
            if (data.loaded)
                tryCompare(photo, "status", Image.Ready, 5000);
            waitForRendering(photo);
            const gpu = GraphicsInfo.api !== GraphicsInfo.Software;
            compare(photo.fadeDrawn, gpu && data.loaded && data.radius > 0);
            const image = grabImage(photo);
            const top = image.pixel(60, 40);
            const bottom = image.pixel(60, 150);
            if (data.loaded)
                verify(Qt.colorEqual(top, "blue"), String(top));
            if (photo.fadeDrawn)
                verify(bottom.hslLightness < top.hslLightness - 0.15, bottom + " under " + top);
            else
                verify(Qt.colorEqual(bottom, top), bottom + " under " + top);
        }
    }
}
