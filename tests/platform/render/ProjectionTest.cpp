// Camera projection without a GL context: screen pixels with y up, z the distance along the view.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"
#include "platform/scene/Node.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ExpectNear.h"

using namespace platform;
using limber::testing::ExpectNear;

namespace {

class ProjectionTest : public limber::testing::EngineFixture {
protected:
    ~ProjectionTest() override { Screen::Reset(); }

    Camera& MakeCamera(bool orthographic, vec3 position, vec3 euler = vec3(0)) {
        Node& n = scene.CreateNode("Camera");
        n.SetPosition(position);
        n.SetWorldEulerAngles(euler);
        Camera& c = n.AddComponent<Camera>();
        c.orthographic = orthographic;
        c.orthographicSize = 4;
        c.fieldOfView = 50;
        return c;
    }
};

TEST_F(ProjectionTest, WorldScreenWorldRoundTripsOnThePlaneZZero) {
    struct Size {
        int w, h;
    };
    for (Size size : {Size{540, 960}, Size{1080, 1920}, Size{1280, 720}, Size{333, 333}}) {
        Screen::width = size.w;
        Screen::height = size.h;
        for (bool ortho : {true, false}) {
            for (vec3 euler : {vec3(0), vec3(10, -20, 5)}) {
                SCOPED_TRACE(testing::Message() << size.w << "x" << size.h << (ortho ? " ortho" : " persp")
                                                << " tilt " << euler.x);
                Camera& cam = MakeCamera(ortho, {0.7f, 1.5f, -10}, euler);
                for (vec3 world : {vec3(0), vec3(1.2f, -0.8f, 0), vec3(-2.5f, 3.1f, 0)}) {
                    vec3 screen = cam.WorldToScreenPoint(world);
                    ExpectNear(cam.ScreenToWorldPoint(screen), world, 1e-3f);
                }
                // The other way: a pointer's pixel at the depth of the plane lands on the plane.
                vec3 pixel(0.25f * size.w, 0.8f * size.h, 0);
                if (euler == vec3(0)) {
                    pixel.z = -cam.GetNode().Position().z;
                    vec3 onPlane = cam.ScreenToWorldPoint(pixel);
                    EXPECT_NEAR(onPlane.z, 0, 1e-4f);
                    ExpectNear(cam.WorldToScreenPoint(onPlane), pixel, 2e-3f);
                }
            }
        }
    }
}

TEST_F(ProjectionTest, KnownPixelsForBothProjections) {
    Screen::width = 540;
    Screen::height = 960;
    // Orthographic size 4: the view is 8 units high; +x to the right, +y to the top (y up from bottom).
    Camera& ortho = MakeCamera(true, {0, 0, -10});
    ExpectNear(ortho.WorldToScreenPoint({0, 0, 0}), {270, 480, 10});
    ExpectNear(ortho.WorldToScreenPoint({0, 4, 0}), {270, 960, 10});
    ExpectNear(ortho.WorldToScreenPoint({4 * 540.0f / 960.0f, -4, 2}), {540, 0, 12});

    // Perspective, 50 degrees vertical: at distance d the top edge is d * tan(25 degrees) up.
    Camera& persp = MakeCamera(false, {0, 0, -10});
    float top = 10 * std::tan(glm::radians(25.0f));
    ExpectNear(persp.WorldToScreenPoint({0, top, 0}), {270, 960, 10}, 1e-2f);
    ExpectNear(persp.WorldToScreenPoint({1, 0, 0}) - persp.WorldToScreenPoint({-1, 0, 0}),
               {2 * 480 / top, 0, 0}, 1e-2f);
    // A camera turned to look along +x sees world +z on its left.
    Camera& turned = MakeCamera(true, {-10, 0, 0}, {0, 90, 0});
    EXPECT_LT(turned.WorldToScreenPoint({0, 0, 1}).x, 270);
    EXPECT_NEAR(turned.WorldToScreenPoint({0, 0, 0}).z, 10, 1e-4f);
}

TEST_F(ProjectionTest, RenderTextureTargetSetsThePixelSpace) {
    Camera& cam = MakeCamera(true, {0, 0, -5});
    RenderTexture target(200, 100);
    cam.targetTexture = &target;
    EXPECT_EQ(cam.PixelWidth(), 200);
    EXPECT_FLOAT_EQ(cam.Aspect(), 2.0f);
    ExpectNear(cam.WorldToScreenPoint({8, 4, 0}), {200, 100, 5});
    // Without a context nothing is drawn and nothing crashes.
    EXPECT_EQ(target.GlFramebuffer(), 0u);
    EXPECT_TRUE(target.ReadPixels().empty());

    // A size from a content file makes a texture of the camera's own when it is created.
    Node& n = scene.CreateNode("Preview");
    n.SetActive(false);
    Camera& preview = n.AddComponent<Camera>();
    preview.targetTextureWidth = 128;
    preview.targetTextureHeight = 256;
    EXPECT_EQ(preview.targetTexture, nullptr);
    n.SetActive(true);
    ASSERT_NE(preview.targetTexture, nullptr);
    EXPECT_EQ(preview.PixelWidth(), 128);
    EXPECT_EQ(preview.PixelHeight(), 256);
}

TEST_F(ProjectionTest, ProjectionMatrixAgreesWithScreenPoints) {
    for (bool ortho : {true, false}) {
        Camera& cam = MakeCamera(ortho, {1, 2, -8}, {5, 15, 0});
        vec3 world(0.5f, 1.5f, 1);
        vec4 clip = cam.ProjectionMatrix() * cam.WorldToCameraMatrix() * vec4(world, 1);
        vec3 ndc = vec3(clip) / clip.w;
        vec3 screen = cam.WorldToScreenPoint(world);
        EXPECT_NEAR((ndc.x + 1) / 2 * 540, screen.x, 1e-2f);
        EXPECT_NEAR((ndc.y + 1) / 2 * 960, screen.y, 1e-2f);
        EXPECT_GT(ndc.z, -1);  // inside the clip volume: in front of the near plane
        EXPECT_LT(ndc.z, 1);
    }
}

TEST_F(ProjectionTest, MainIsTheFirstActiveEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& untagged = MakeCamera(true, {0, 0, -10});
    Camera& first = MakeCamera(true, {0, 0, -10});
    Camera& second = MakeCamera(true, {0, 0, -10});
    first.GetNode().SetTag("MainCamera");
    second.GetNode().SetTag("MainCamera");
    (void)untagged;
    EXPECT_EQ(Camera::Main(), &first);
    EXPECT_EQ(Camera::Main(scene), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &second);
    second.GetNode().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    Scene& other = engine.CreateScene("Other");
    EXPECT_EQ(Camera::Main(other), nullptr);
}

}  // namespace
