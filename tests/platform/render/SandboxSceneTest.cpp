// The sandbox scene from content/, loaded, run and photographed under Xvfb.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/assets/ContentLoader.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"
#include "tests/platform/render/RenderDisplay.h"
#include "tests/support/EngineFixture.h"

using namespace platform;

namespace {

class SandboxSceneTest : public limber::testing::EngineFixture {
protected:
    void SetUp() override {
        window = limber::testing::OpenHiddenGlWindow(reason);
        if (!window) GTEST_SKIP() << reason;
        Screen::width = 270;
        Screen::height = 480;
    }
    void TearDown() override { Screen::Reset(); }

    std::unique_ptr<GlWindow> window;
    std::string reason;
};

TEST_F(SandboxSceneTest, TheRedBoxFallsOntoTheFloorAndShowsWhereTheMainCameraProjectsIt) {
    auto roots = ContentLoader::LoadScene(scene, "scenes/sandbox");
    ASSERT_TRUE(roots.Ok()) << roots.ErrorMessage();
    Node* box = scene.Find("RedBox");
    Node* floor = scene.Find("Floor");
    ASSERT_TRUE(box && floor);
    float startY = box->Position().y;
    Step(120);
    // Resting on the floor's top face (floor centre -1, half height 0.25; box half height 0.5).
    EXPECT_LT(box->Position().y, startY - 1);
    EXPECT_NEAR(box->Position().y, -0.25f, 0.05f);

    Camera* cam = Camera::Main(scene);
    ASSERT_NE(cam, nullptr);
    auto path = std::filesystem::temp_directory_path() / "limber_sandbox_test.png";
    auto written = Renderer::Screenshot(engine.Scenes(), path.string());
    ASSERT_TRUE(written.Ok()) << written.ErrorMessage();
    auto shot = Texture::Load(path.string());
    std::filesystem::remove(path);
    ASSERT_TRUE(shot.Ok()) << shot.ErrorMessage();

    vec3 at = cam->WorldToScreenPoint(box->Position());
    Color32 c = (*shot)->GetPixel(int(at.x), int(at.y));
    EXPECT_TRUE(c.r > 150 && c.g < 60 && c.b < 60) << int(c.r) << " " << int(c.g) << " " << int(c.b);
    // The top of the picture shows the camera's clear colour (nothing is drawn there).
    EXPECT_EQ((*shot)->GetPixel(5, 475), Color32(cam->backgroundColor));
}

}  // namespace
