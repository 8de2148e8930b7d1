// Drawing under a private Xvfb with Mesa's software GL: screenshots, layer culling, camera order,
// render textures and the overlay pass.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OverlayDrawer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Node.h"
#include "platform/window/GlWindow.h"
#include "tests/platform/render/RenderDisplay.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/MainCamera.h"

using namespace platform;

namespace {

constexpr Color kClear{0.2f, 0.4f, 0.6f, 1};
constexpr int kGroundLayer = 8;

// The bounds are loose because a lit box is shaded and rarely comes out as pure 255, 0, 0. Tests
// that set lit to false compare exact colours instead.
bool IsRed(Color32 c) {
    return c.r > 150 && c.g < 60 && c.b < 60;
}

class RenderTest : public limber::testing::WithHiddenGlWindow<limber::testing::EngineFixture> {
protected:
    void SetUp() override {
        // Skipping here also keeps the test body from running, so no test draws without a context;
        // TearDown still runs.
        if (!window) GTEST_SKIP() << reason;
        Screen::width = 270;
        Screen::height = 480;
        Layers::SetName(kGroundLayer, "Ground");
    }
    void TearDown() override {
        // Screen size and layer names are global state, so they are put back for whichever test
        // runs next.
        Screen::Reset();
        Layers::Reset();
    }

    Camera& MakeCamera(bool orthographic) {
        Camera& c = limber::testing::MakeMainCamera(scene, {0, 1, -10}, 4);
        c.orthographic = orthographic;
        // No test draws anything in this colour, so a pixel that equals it was left untouched
        // since the camera's clear.
        c.backgroundColor = kClear;
        return c;
    }
    MeshRenderer& MakeBox(vec3 at, Color color, int layer = 0) {
        Node& n = scene.CreateNode("Box");
        n.SetPosition(at);
        n.SetWorldEulerAngles({0, 30, 0});
        n.SetLayer(layer);
        auto& r = n.AddComponent<MeshRenderer>();
        r.color = color;
        return r;
    }
    // The frame as the screen would show it, bottom row first.
    std::vector<Color32> RenderScreen() {
        // The hidden window is only 64 x 64, so the frame is drawn into an off-screen target of
        // the screen's size, whose framebuffer stands in for the window's.
        RenderTexture frame(Screen::width, Screen::height);
        Renderer::RenderFrame(engine.Scenes(), frame.GlFramebuffer());
        return frame.ReadPixels();
    }
    static Color32 At(const std::vector<Color32>& px, vec3 screen) {
        int x = int(screen.x), y = int(screen.y);
        EXPECT_TRUE(x >= 0 && y >= 0 && x < Screen::width && y < Screen::height) << x << "," << y;
        // Pixels lie row after row from the bottom, so (5, 5) on a screen 270 wide is element 5 *
        // 270 + 5 = 1355.
        return px[std::size_t(y) * std::size_t(Screen::width) + std::size_t(x)];
    }
};

TEST_F(RenderTest, ScreenshotShowsTheRedBoxWhereTheCameraProjectsItAndTheClearColourElsewhere) {
    for (bool ortho : {true, false}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        Camera& cam = MakeCamera(ortho);
        Node& floor = scene.CreateNode("Floor");
        floor.SetPosition({0, -1, 0});
        floor.SetLocalScale({6, 0.2f, 3});
        floor.SetLayer(kGroundLayer);
        floor.AddComponent<MeshRenderer>().color = Color(0.5f, 0.7f, 0.4f);
        Node& sun = scene.CreateNode("Light");
        sun.SetWorldEulerAngles({50, -30, 0});
        sun.AddComponent<Light>();
        MeshRenderer& red = MakeBox({1.5f, 1, 0}, Color(1, 0, 0));

        auto path = std::filesystem::temp_directory_path() / "limber_render_test.png";
        auto written = Renderer::Screenshot(engine.Scenes(), path.string());
        ASSERT_TRUE(written.Ok()) << written.ErrorMessage();
        auto shot = Texture::Load(path.string());
        // Removed before the result is checked, so a failed load leaves no file behind.
        std::filesystem::remove(path);
        ASSERT_TRUE(shot.Ok()) << shot.ErrorMessage();
        ASSERT_EQ((*shot)->Width(), 270);
        ASSERT_EQ((*shot)->Height(), 480);

        // Screen points have y up and textures hold the bottom row first, so the projected point
        // indexes the picture directly, without a flip.
        vec3 box = cam.WorldToScreenPoint(red.GetNode().Position());
        Color32 hit = (*shot)->GetPixel(int(box.x), int(box.y));
        EXPECT_TRUE(IsRed(hit)) << int(hit.r) << " " << int(hit.g) << " " << int(hit.b);
        // This point is above and to the left of the box and well above the floor, so only the
        // clear colour can be there. Lighting does not touch a clear, hence the exact comparison.
        vec3 empty = cam.WorldToScreenPoint({-2, 3, 0});
        EXPECT_EQ((*shot)->GetPixel(int(empty.x), int(empty.y)), Color32(kClear));
        vec3 ground = cam.WorldToScreenPoint(floor.Position());
        EXPECT_GT((*shot)->GetPixel(int(ground.x), int(ground.y)).g, 100);

        // Each pass builds its own scene. Without this the perspective pass would still contain
        // the orthographic pass's main camera and objects. The root list is copied because
        // destroying nodes may change the original during the loop.
        for (Node* root : std::vector<Node*>(scene.Roots())) scene.DestroyImmediate(*root);
    }
}

TEST_F(RenderTest, CullingMaskSkipsLayersTheCameraDoesNotDraw) {
    Camera& cam = MakeCamera(true);
    MeshRenderer& onGround = MakeBox({-1, 1, 0}, Color(1, 0, 0), kGroundLayer);
    MeshRenderer& onDefault = MakeBox({1, 1, 0}, Color(1, 0, 0));
    // Unlit boxes keep their exact colour, so the pixels can be compared with pure red.
    onGround.lit = onDefault.lit = false;
    // The mask does not move the camera, so both points are projected once and used for each case.
    vec3 g = cam.WorldToScreenPoint(onGround.GetNode().Position());
    vec3 d = cam.WorldToScreenPoint(onDefault.GetNode().Position());

    struct Case {
        LayerMask mask;
        bool groundDrawn, defaultDrawn;
    };
    // Inverting the Ground mask leaves all other layers, so only the default box stays; a mask of
    // 0 draws nothing and leaves the clear colour at both points.
    for (Case c : {Case{kAllLayers, true, true}, Case{~Layers::GetMask({"Ground"}), false, true},
                   Case{Layers::GetMask({"Ground"}), true, false}, Case{0, false, false}}) {
        SCOPED_TRACE(c.mask);
        cam.cullingMask = c.mask;
        auto px = RenderScreen();
        EXPECT_EQ(At(px, g), c.groundDrawn ? Color32(255, 0, 0) : Color32(kClear));
        EXPECT_EQ(At(px, d), c.defaultDrawn ? Color32(255, 0, 0) : Color32(kClear));
    }
    // A disabled renderer is not drawn either.
    cam.cullingMask = kAllLayers;
    // The mask allows all layers again by now, so a missing box can only be due to the disabled
    // renderer.
    onDefault.SetEnabled(false);
    EXPECT_EQ(At(RenderScreen(), d), Color32(kClear));
}

TEST_F(RenderTest, CamerasDrawInDepthOrderAndDepthOnlyClearsKeepWhatIsBehind) {
    Camera& back = MakeCamera(true);
    MakeBox({0, 1, 0}, Color(1, 0, 0)).lit = false;
    Node& overNode = scene.CreateNode("Over");
    overNode.SetPosition({0, 1, -10});
    Camera& over = overNode.AddComponent<Camera>();
    over.orthographic = true;
    // This camera draws no objects, so its clear is the only effect it can have on the frame. The
    // red box is visible through the back camera alone.
    over.cullingMask = 0;
    over.backgroundColor = Color(0, 0, 1);
    vec3 centre = back.WorldToScreenPoint({0, 1, 0});

    over.depth = 1;  // drawn last, clears everything to blue
    EXPECT_EQ(At(RenderScreen(), centre), Color32(0, 0, 255));
    over.depth = -1;  // drawn first, then covered by the main camera
    EXPECT_EQ(At(RenderScreen(), centre), Color32(255, 0, 0));
    over.depth = 1;
    over.clearFlags = CameraClearFlags::Depth;
    // It is drawn last again, as in the first case where blue won, but clearing only depth leaves
    // the red already in the colour buffer.
    EXPECT_EQ(At(RenderScreen(), centre), Color32(255, 0, 0));
}

TEST_F(RenderTest, RenderTextureReadsBackWhatItsCameraDrew) {
    Camera& screenCam = MakeCamera(true);
    // The screen camera shows nothing but its clear colour, so red or green on the screen could
    // only have leaked from the preview.
    screenCam.cullingMask = 0;
    Node& n = scene.CreateNode("Preview Camera");
    n.SetPosition({0, 1, -10});
    Camera& preview = n.AddComponent<Camera>();
    preview.orthographic = true;
    // Size 2 makes the view 4 units high over 32 pixels, or 8 pixels per unit. The box covers only
    // the middle of the 64 x 32 target and leaves the corners green.
    preview.orthographicSize = 2;
    preview.backgroundColor = Color(0, 1, 0);
    RenderTexture target(64, 32);
    preview.targetTexture = &target;
    MakeBox({0, 1, 0}, Color(1, 0, 0)).lit = false;

    // One frame draws both cameras, so the target may be read only after this call.
    auto screen = RenderScreen();
    auto px = target.ReadPixels();
    ASSERT_EQ(px.size(), 64u * 32u);
    vec3 c = preview.WorldToScreenPoint({0, 1, 0});
    // The box centre lies on the view axis, so it falls on the middle of the target, 64 / 2 and 32
    // / 2, at the camera's distance of 10.
    EXPECT_EQ(c, vec3(32, 16, 10));
    EXPECT_EQ(px[16 * 64 + 32], Color32(255, 0, 0));
    // Element 0 is the bottom-left corner and 31 * 64 + 63 the top-right one.
    EXPECT_EQ(px[0], Color32(0, 255, 0));
    EXPECT_EQ(px[31 * 64 + 63], Color32(0, 255, 0));
    // The screen camera drew nothing and the preview did not leak onto the screen.
    EXPECT_EQ(At(screen, {135, 240, 0}), Color32(kClear));
    EXPECT_NE(target.GlTexture(), 0u);
}

// Paints a square of yellow through the scissor box, to see that overlays come after the cameras.
class SquareOverlay : public OverlayDrawer {
public:
    void DrawOverlays(Scene& scene, glm::ivec2 size) override {
        ++calls;
        lastScene = &scene;
        lastSize = size;
        // glClear obeys the scissor box, which gives a 10 x 10 square in the bottom-left corner
        // without a shader or mesh. The test is switched off again because it would otherwise clip
        // later clears as well.
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 10, 10);
        glClearColor(1, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
    int calls = 0;
    Scene* lastScene = nullptr;
    glm::ivec2 lastSize{0};
};

TEST_F(RenderTest, OverlayDrawersRunAfterTheCamerasUntilUnregistered) {
    MakeCamera(true);
    SquareOverlay overlay;
    RegisterOverlayDrawer(&overlay);
    RegisterOverlayDrawer(&overlay);  // twice is once
    // A null drawer has to be ignored; the frame below would otherwise have to call through it.
    RegisterOverlayDrawer(nullptr);
    auto px = RenderScreen();
    EXPECT_EQ(overlay.calls, 1);
    EXPECT_EQ(overlay.lastScene, &scene);
    EXPECT_EQ(overlay.lastSize, glm::ivec2(270, 480));
    // (5, 5) lies inside the 10 x 10 square and (50, 50) outside. Yellow there means that the
    // overlay ran after the camera's clear, which would have wiped it.
    EXPECT_EQ(At(px, {5, 5, 0}), Color32(255, 255, 0));
    EXPECT_EQ(At(px, {50, 50, 0}), Color32(kClear));

    UnregisterOverlayDrawer(&overlay);
    px = RenderScreen();
    // The count stays at 1 although a second frame was drawn, and the corner is back to the clear
    // colour.
    EXPECT_EQ(overlay.calls, 1);
    EXPECT_EQ(At(px, {5, 5, 0}), Color32(kClear));
}

TEST_F(RenderTest, UploadedTextureKeepsItsPixels) {
    Texture tex(2, 1, {Color32(10, 20, 30), Color32(200, 100, 50)});
    unsigned name = tex.GlTexture();
    ASSERT_NE(name, 0u);
    std::vector<Color32> back(2);
    glBindTexture(GL_TEXTURE_2D, name);
    // Alignment 1 makes GL write rows without padding, which is how the vector holds them: 2
    // pixels of 4 bytes, 8 bytes for the single row.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
    EXPECT_EQ(back, tex.Pixels());
    tex.SetPixel(0, 0, Color32(1, 2, 3));
    // The name is requested again after the change and before the read. The read has no bind of
    // its own: it takes whatever is bound to GL_TEXTURE_2D, so this texture must still be bound
    // when GlTexture returns.
    EXPECT_EQ(tex.GlTexture(), name);  // same texture, new contents
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
    EXPECT_EQ(back[0], Color32(1, 2, 3));
}

}  // namespace
