// The orthographic camera's mapping between world, viewport and screen, its
// frustum and the box test, and the screen's orientation rules.

#include "engine/camera/Camera.h"
#include "engine/camera/GeometryUtility.h"
#include "engine/object/GameObject.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using testing::HeadlessEngine;

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

// A 200 × 100 screen, size 5: the view spans x -10..10 and y -5..5 around the camera.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.Launch();
        GameObject& object = GameObject::Create("camera");
        object.SetTag(std::string(Camera::kMainCameraTag));
        object.transform().SetPosition({0.0f, 0.0f, -10.0f});
        camera = &object.AddComponent<Camera>();
        camera->screen() = ScreenState(200, 100, ScreenOrientation::LandscapeLeft);
    }

    HeadlessEngine h;
    Camera* camera = nullptr;
};

TEST_F(CameraTest, MapsWorldToScreenAndBack) {
    EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
    EXPECT_EQ(Camera::main(), camera);
    struct Case {
        Vector3 world, screen;
    };
    const std::vector<Case> cases = {
        {{0.0f, 0.0f, 0.0f}, {100.0f, 50.0f, 10.0f}},
        {{10.0f, 5.0f, 0.0f}, {200.0f, 100.0f, 10.0f}},
        {{-10.0f, -5.0f, 5.0f}, {0.0f, 0.0f, 15.0f}},
        {{2.5f, -1.0f, -10.0f}, {125.0f, 40.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen, "to screen");
        ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world, "to world");
    }
    // The camera's own place and turn move the mapping with it.
    camera->transform().SetPosition({3.0f, 4.0f, -10.0f});
    camera->transform().SetRotationZ(90.0f);
    ExpectNear(camera->WorldToViewportPoint({3.0f, 4.0f, 0.0f}), {0.5f, 0.5f, 10.0f}, "centre");
    // Turned a quarter left, the screen's right edge looks along world +y.
    ExpectNear(camera->ViewportToWorldPoint({1.0f, 0.5f, 10.0f}), {3.0f, 14.0f, 0.0f}, "turned");
    camera->SetAspect(1.0f);
    ExpectNear(camera->ViewportToWorldPoint({1.0f, 0.5f, 10.0f}), {3.0f, 9.0f, 0.0f}, "aspect set");
}

TEST_F(CameraTest, BoxesAgainstTheFrustum) {
    std::array<Plane, 6> planes;
    GeometryUtility::CalculateFrustumPlanes(*camera, planes);
    struct Case {
        const char* what;
        Vector3 centre, size;
        bool visible;
    };
    const std::vector<Case> cases = {
        {"inside", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, true},
        {"straddles the right edge", {10.4f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, true},
        {"just past the right edge", {10.6f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, false},
        {"past the left edge", {-11.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, false},
        {"straddles the top edge", {0.0f, 5.4f, 0.0f}, {1.0f, 1.0f, 0.0f}, true},
        {"below the bottom edge", {0.0f, -6.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, false},
        {"larger than the view", {0.0f, 0.0f, 0.0f}, {100.0f, 100.0f, 0.0f}, true},
        {"nearer than the near plane", {0.0f, 0.0f, -9.8f}, {1.0f, 1.0f, 0.1f}, false},
        {"beyond the far plane", {0.0f, 0.0f, 991.0f}, {1.0f, 1.0f, 1.0f}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GeometryUtility::TestPlanesAABB(planes, Bounds(c.centre, c.size)), c.visible) << c.what;
    }
    // Planes face inwards: the camera's view centre is in front of all six.
    for (const Plane& plane : planes) EXPECT_GT(plane.GetDistanceToPoint({0.0f, 0.0f, 0.0f}), 0.0f);
}

TEST(ScreenStateTest, OrientationTurnsTheSizeAndKeepsToAllowedRotations) {
    ScreenState screen(1080, 1920);
    EXPECT_EQ(screen.orientation(), ScreenOrientation::Portrait);

    screen.SetOrientation(ScreenOrientation::LandscapeRight);
    EXPECT_EQ(screen.width(), 1920);
    EXPECT_EQ(screen.height(), 1080);
    EXPECT_TRUE(screen.isLandscape());

    // Automatic rotation follows the device, but only into allowed rotations.
    screen.SetAutorotateToPortraitUpsideDown(false);
    screen.SetOrientation(ScreenOrientation::AutoRotation);
    EXPECT_EQ(screen.orientation(), ScreenOrientation::Portrait) << "the device was last held upright";
    screen.DeviceTurned(ScreenOrientation::PortraitUpsideDown);
    EXPECT_EQ(screen.orientation(), ScreenOrientation::Portrait);
    screen.DeviceTurned(ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(screen.orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(screen.width(), 1920);

    // Forbidding the current rotation moves to the first allowed one.
    screen.SetAutorotateToLandscapeLeft(false);
    screen.SetAutorotateToPortrait(false);
    EXPECT_EQ(screen.orientation(), ScreenOrientation::LandscapeRight);

    // A fixed orientation ignores the device.
    screen.SetOrientation(ScreenOrientation::Portrait);
    screen.DeviceTurned(ScreenOrientation::LandscapeRight);
    EXPECT_EQ(screen.orientation(), ScreenOrientation::Portrait);
    EXPECT_EQ(screen.requestedOrientation(), ScreenOrientation::Portrait);
    EXPECT_FLOAT_EQ(screen.aspect(), 1080.0f / 1920.0f);
}

}  // namespace
}  // namespace engine
