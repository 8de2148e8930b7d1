// The UI drawn under a private Xvfb with Mesa's software GL: a screen with an image, a bar filled to
// one half, a text and a button, checked pixel by pixel.
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/window/GlWindow.h"
#include "tests/platform/render/RenderDisplay.h"
#include "tests/platform/ui/UiFixture.h"
#include "tests/support/MainCamera.h"

namespace {

using namespace platform;

// Base of the pixel tests below. A test sets the screen size, builds canvases with the inherited
// helpers, draws with Render and samples the result with At. Layout positions and pixel
// coordinates share one origin, so a rectangle centred at (50, 250) is checked at pixel (50, 250).
class UiRenderTest : public limber::testing::WithHiddenGlWindow<limber::testing::UiFixture> {
protected:
    // GTEST_SKIP returns from SetUp and keeps the test body from running, so the bodies can rely
    // on a window being there.
    void SetUp() override {
        if (!window) GTEST_SKIP() << reason;
    }

    // Both anchors sit on the parent's (0, 0) corner, so the size delta is the plain size, and the
    // centred pivot makes the position the rectangle's centre. Centre (50, 250) with size (60, 60)
    // covers x 20 to 80 and y 220 to 280.
    template <class T>
    T& Make(Node& parent, const std::string& name, vec2 center, vec2 size, Color color) {
        RectTransform& rt = MakeRect(parent, name, {0, 0}, {0, 0}, {0.5f, 0.5f}, center, size);
        T& g = rt.GetNode().AddComponent<T>();
        g.SetColor(color);
        return g;
    }
    // Draws the scene as it stands, without stepping the engine. The target takes its size from
    // Screen at the time of the call, so the size has to be set before.
    std::vector<Color32> Render() {
        RenderTexture frame(Screen::width, Screen::height);
        Renderer::RenderFrame(engine.Scenes(), frame.GlFramebuffer());
        return frame.ReadPixels();
    }
    // Rows follow each other without gaps: at width 200, pixel (50, 250) is element 50050. The
    // width is read from Screen, which must still hold the value used by Render. There is no range
    // check.
    static Color32 At(const std::vector<Color32>& px, int x, int y) {
        return px[std::size_t(y) * std::size_t(Screen::width) + std::size_t(x)];
    }
    // The tolerance takes up rounding: half intensity is 127.5 and may come out as 127 or 128.
    // Alpha has to match as well.
    static bool Near(Color32 a, Color32 b, int tolerance = 3) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
    }
};

// The arguments are expanded several times, so pass plain values without side effects. It works
// only inside the fixture's tests, because Near and At are protected members.
#define EXPECT_PIXEL(px, x, y, color)                                                                      \
    EXPECT_TRUE(Near(At(px, x, y), color)) << "at (" << (x) << ", " << (y) << "): " << int(At(px, x, y).r) \
                                           << "," << int(At(px, x, y).g) << "," << int(At(px, x, y).b)

TEST_F(UiRenderTest, ScreenWithImageBarTextAndButton) {
    // Set before MakeCanvas, which lays the canvas out at once and would otherwise use the
    // fixture's 400 x 800.
    Screen::width = 200;
    Screen::height = 300;
    Canvas& canvas = MakeCanvas();
    Node& root = canvas.GetNode();
    // Created first so that its siblings draw over it. It also gives the checks a known white
    // wherever nothing else is drawn.
    Make<Image>(root, "Background", {100, 150}, {200, 300}, Color(1, 1, 1, 1));
    Make<Image>(root, "Image", {50, 250}, {60, 60}, Color(1, 0, 0, 1));
    Image& bar = Make<Image>(root, "Bar", {100, 180}, {160, 20}, Color(0, 1, 0, 1));
    bar.SetType(ImageType::Filled);
    bar.SetFillMethod(FillMethod::Horizontal);
    // The bar spans x 20 to 180, so half of it ends at x = 100. That is why pixels 99 and 101 are
    // expected to differ.
    bar.SetFillAmount(0.5f);
    Text& text = Make<Text>(root, "Text", {100, 120}, {180, 40}, Color(0, 0, 0, 1));
    text.SetText("HELLO");
    text.SetFontSize(30);
    text.SetAlignment(TextAnchor::MiddleCenter);
    Image& buttonImage = Make<Image>(root, "Button", {100, 50}, {120, 40}, Color(0, 0, 1, 1));
    Button& button = buttonImage.GetNode().AddComponent<Button>();
    button.pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
    Step();

    auto px = Render();
    EXPECT_PIXEL(px, 50, 250, Color32(255, 0, 0, 255));
    EXPECT_PIXEL(px, 5, 295, Color32(255, 255, 255, 255));
    EXPECT_PIXEL(px, 40, 180, Color32(0, 255, 0, 255));  // filled half of the bar
    EXPECT_PIXEL(px, 99, 180, Color32(0, 255, 0, 255));
    EXPECT_PIXEL(px, 101, 180, Color32(255, 255, 255, 255));  // the empty half shows the background
    EXPECT_PIXEL(px, 170, 180, Color32(255, 255, 255, 255));
    EXPECT_PIXEL(px, 100, 50, Color32(0, 0, 255, 255));
    // The text: dark pixels inside its rectangle, none around it.
    int dark = 0, darkOutside = 0;
    // The scan reaches 10 pixels above and below the text's rectangle, which covers x 10 to 190
    // and y 100 to 140. It must stay clear of the button, which ends at y = 70, and the bar, which
    // starts at y = 170: both have no red and would count as dark.
    for (int y = 90; y < 150; ++y)
        for (int x = 0; x < 200; ++x) {
            bool isDark = At(px, x, y).r < 80;
            bool inside = x >= 10 && x < 190 && y >= 100 && y < 140;
            (inside ? dark : darkOutside) += isDark;
        }
    EXPECT_GT(dark, 100);
    EXPECT_EQ(darkOutside, 0);

    // Pressed, the button shows its pressed colour; a half-opaque group blends it with what is below.
    backend.QueuePointer({100, 50}, true);
    // The queued press takes effect in this frame, so the step has to come before the render.
    Step();
    px = Render();
    // The pressed colour multiplies the image's own: blue (0, 0, 1) times 0.5 gives (0, 0, 0.5),
    // which is about 128 in the blue channel.
    EXPECT_PIXEL(px, 100, 50, Color32(0, 0, 128, 255));
    backend.QueuePointer({100, 50}, false);
    Step();
    buttonImage.GetNode().AddComponent<CanvasGroup>().alpha = 0.5f;
    px = Render();
    // Released, the button is plain blue again. Half of it over the white background gives 127.5
    // in red and green, while blue stays 255. No step lies between setting the alpha and drawing,
    // so the group has to take effect in the render itself.
    EXPECT_PIXEL(px, 100, 50, Color32(128, 128, 255, 255));
}

// Draws the same scene twice: the atlas grows during the first render and is settled in the
// second. Text still using glyph positions from before the growth would make the two pictures
// differ.
TEST_F(UiRenderTest, TextThatGrowsTheFontAtlasMidPassDrawsLikeTheNextFrame) {
    Screen::width = 200;
    Screen::height = 300;
    // A font of the test's own, so its atlas starts at its first size whatever ran before.
    auto loaded = Font::Load("Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    std::shared_ptr<Font> font = std::move(loaded).Value();
    const int firstAtlasSize = font->AtlasSize();

    Canvas& canvas = MakeCanvas();
    Node& root = canvas.GetNode();
    Make<Image>(root, "Background", {100, 150}, {200, 300}, Color(1, 1, 1, 1));
    // The small text is built first in the pass; the large one then fills the atlas, which grows and
    // moves the small text's glyphs.
    auto makeText = [&](const char* name, vec2 center, vec2 size, const char* shown, int fontSize) {
        Text& text = Make<Text>(root, name, center, size, Color(0, 0, 0, 1));
        text.SetFont(font);
        text.SetText(shown);
        text.SetFontSize(fontSize);
        // Without overflow, text far too big for its rectangle could be wrapped or cut, and fewer
        // large glyphs would reach the atlas.
        text.SetHorizontalOverflow(HorizontalWrapMode::Overflow);
        text.SetVerticalOverflow(VerticalWrapMode::Overflow);
    };
    makeText("Small", {100, 270}, {180, 40}, "HELLO", 30);
    makeText("Large", {100, 120}, {200, 200}, "ABCDEFGHIJKLMNOPQRSTUVWXYZ\nabcdefghijklmnopqrstuvwxyz", 180);
    ASSERT_EQ(font->AtlasSize(), firstAtlasSize) << "nothing may build the texts before the pass";

    auto grown = Render();
    // Without growth in the first render the comparison below would prove nothing.
    ASSERT_GT(font->AtlasSize(), firstAtlasSize) << "the large text must grow the atlas";
    auto settled = Render();
    int differing = 0, dark = 0;
    for (std::size_t i = 0; i < grown.size(); ++i) {
        differing += !Near(grown[i], settled[i]);
        // Counted so that two equally blank pictures can't pass as a match.
        dark += settled[i].r < 80;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(dark, 500);
    int smallDark = 0;
    // These bounds are exactly the small text's rectangle: centre (100, 270), size (180, 40).
    for (int y = 250; y < 290; ++y)
        for (int x = 10; x < 190; ++x) smallDark += At(grown, x, y).r < 80;
    EXPECT_GT(smallDark, 100) << "the small text is drawn from the grown atlas";
}

TEST_F(UiRenderTest, SpritesOfAnAtlasAndCanvasOrder) {
    Screen::width = 100;
    Screen::height = 100;
    // A 4 x 2 picture: red on the left half, blue on the right.
    std::vector<Color32> pixels(8);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            pixels[std::size_t(y * 4 + x)] = x < 2 ? Color32(255, 0, 0) : Color32(0, 0, 255);
    auto texture = std::make_unique<Texture>(4, 2, pixels);
    // Keeps neighbouring texels from mixing. Pixel x = 10 of the blue image lands near texel 2.4,
    // so linear filtering would blend in about 8 percent of the red next to it, roughly 20 of 255
    // and well past the tolerance.
    texture->SetFilterLinear(false);
    auto atlas =
        SpriteAtlas::Make("test/atlas", std::move(texture),
                          {{"red", {{0, 0}, {2, 2}}, vec2(0.5f)}, {"blue", {{2, 0}, {2, 2}}, vec2(0.5f)}});
    ASSERT_TRUE(atlas) << atlas.ErrorMessage();

    // The canvas with the higher order is created first, so creation order alone would put it
    // underneath. Only sorting by order gives the expected picture.
    Canvas& top = MakeCanvas("Top", 1);
    Canvas& bottom = MakeCanvas("Bottom", 0);
    // Blue covers just the left half, x 0 to 50, while red fills the screen. White as the tint
    // leaves the sprites' colours unchanged.
    Image& blue = Make<Image>(top.GetNode(), "Blue", {25, 50}, {50, 100}, Color::White());
    blue.SetSprite(atlas.Value()->GetSprite("blue"));
    Image& red = Make<Image>(bottom.GetNode(), "Red", {50, 50}, {100, 100}, Color::White());
    red.SetSprite(atlas.Value()->GetSprite("red"));
    auto px = Render();
    EXPECT_PIXEL(px, 10, 50, Color32(0, 0, 255, 255));  // the higher sort order draws on top
    EXPECT_PIXEL(px, 90, 50, Color32(255, 0, 0, 255));
    EXPECT_EQ(atlas.Value()->GetSprite("missing"), nullptr);
}

TEST_F(UiRenderTest, WorldSpaceCanvasIsDrawnThroughTheMainCamera) {
    Screen::width = 120;
    Screen::height = 120;
    Camera& camera = limber::testing::MakeMainCamera(scene, {0, 0, -10}, 3);
    camera.backgroundColor = Color(0, 0, 0, 1);

    Node& worldNode = scene.CreateNode("World");
    // The node stays inactive until the render mode is set, so the canvas first becomes active as
    // a world-space one.
    worldNode.SetActive(false);
    worldNode.AddComponent<Canvas>().renderMode = RenderMode::WorldSpace;
    worldNode.SetActive(true);
    worldNode.SetPosition({1, 1, 0});
    // 100 canvas units at scale 0.01 make one world unit, so the canvas covers 0.5 to 1.5 on both
    // axes around (1, 1).
    worldNode.SetLocalScale(vec3(0.01f));
    worldNode.GetComponent<RectTransform>()->SetSizeDelta({100, 100});
    Make<Image>(worldNode, "Grip", {50, 50}, {100, 100}, Color(1, 1, 0, 1));

    auto px = Render();
    // The camera's own projection picks the pixels, so the checks follow the camera setup instead
    // of fixed coordinates.
    vec3 inside = camera.WorldToScreenPoint({1, 1, 0});
    vec3 outside = camera.WorldToScreenPoint({-1, -1, 0});
    EXPECT_PIXEL(px, int(inside.x), int(inside.y), Color32(255, 255, 0, 255));
    EXPECT_PIXEL(px, int(outside.x), int(outside.y), Color32(0, 0, 0, 255));
}

TEST_F(UiRenderTest, WorldSpaceCanvasesAreDrawnByTheCamerasThatSeeTheirLayer) {
    Screen::width = 120;
    Screen::height = 120;
    // Layers are bit positions in a culling mask: layer 9 is the bit 1 << 9, or 512. The main
    // camera's mask clears that bit and the preview camera's holds nothing else.
    constexpr int kPreviewLayer = 9;
    auto makeCamera = [&](const char* name, vec3 at, LayerMask mask, Color background) -> Camera& {
        Node& node = scene.CreateNode(name);
        node.SetPosition(at);
        Camera& camera = node.AddComponent<Camera>();
        camera.orthographic = true;
        camera.orthographicSize = 3;
        camera.cullingMask = mask;
        camera.backgroundColor = background;
        return camera;
    };
    // The main camera leaves the preview layer out; the preview camera, drawing first into its texture,
    // sees nothing else.
    Camera& main = makeCamera("Main Camera", {0, 0, -10}, kAllLayers & ~(LayerMask(1) << kPreviewLayer),
                              Color(0, 0, 0, 1));
    main.GetNode().SetTag("MainCamera");
    RenderTexture previewTarget(32, 32);
    Camera& preview =
        makeCamera("Preview Camera", {30, 0, -10}, LayerMask(1) << kPreviewLayer, Color(0, 0, 1, 1));
    preview.targetTexture = &previewTarget;
    // Lower than the main camera's depth, so the texture is filled before the overlay's raw image
    // shows it in the same frame.
    preview.depth = -1;

    // A 1 x 1 world-unit canvas holding one image of its colour.
    auto makeWorldCanvas = [&](const char* name, vec3 at, int layer, Color color) -> Node& {
        Node& node = scene.CreateNode(name);
        // The layer is given to the canvas node; Make sets none on the image below it.
        node.SetLayer(layer);
        node.SetActive(false);
        node.AddComponent<Canvas>().renderMode = RenderMode::WorldSpace;
        node.SetActive(true);
        node.SetPosition(at);
        node.SetLocalScale(vec3(0.01f));
        node.GetComponent<RectTransform>()->SetSizeDelta({100, 100});
        Make<Image>(node, "Grip", {50, 50}, {100, 100}, color);
        return node;
    };
    makeWorldCanvas("Grip", {-1, -1, 0}, 0, Color(0, 1, 0, 1));
    // This one lies within the main camera's view, so its absence there can only come from the
    // mask. The next one, at x = 30, is where the preview camera looks.
    makeWorldCanvas("Preview Grip Here", {1, 1, 0}, kPreviewLayer, Color(1, 1, 0, 1));
    makeWorldCanvas("Preview Grip", {30, 0, 0}, kPreviewLayer, Color(1, 1, 0, 1));
    // A box in front of the middle of the green canvas, one behind the preview grip.
    auto makeBox = [&](vec3 at, int layer, Color color) {
        Node& node = scene.CreateNode("Box");
        node.SetLayer(layer);
        node.SetPosition(at);
        node.SetLocalScale(vec3(0.4f, 0.4f, 0.4f));
        MeshRenderer& box = node.AddComponent<MeshRenderer>();
        box.color = color;
        // Unlit, so the checks can expect the plain colour.
        box.lit = false;
    };
    makeBox({-1, -1, -1}, 0, Color(1, 0, 0, 1));
    // The cameras look from z = -10 towards larger z, so z = 1 is behind the canvas at z = 0,
    // while the box at z = -1 is in front of its canvas.
    makeBox({30, 0, 1}, kPreviewLayer, Color(1, 0, 0, 1));
    // The play screen's preview image shows the preview camera's target.
    Canvas& overlay = MakeCanvas();
    RawImage& shown = Make<RawImage>(overlay.GetNode(), "Preview", {110, 110}, {20, 20}, Color::White());
    shown.cameraTexture = &preview;

    auto px = Render();
    auto at = [&](vec3 world) {
        vec3 p = main.WorldToScreenPoint(world);
        return glm::ivec2(int(p.x), int(p.y));
    };
    // The green canvas spans -1.5 to -0.5 and its box only about -1.2 to -0.8, so -1.35 lies on
    // the canvas but beside the box.
    glm::ivec2 boxFront = at({-1, -1, 0}), greenEdge = at({-1.35f, -1.35f, 0}), culled = at({1, 1, 0});
    EXPECT_PIXEL(px, boxFront.x, boxFront.y, Color32(255, 0, 0, 255));    // the nearer box hides the canvas
    EXPECT_PIXEL(px, greenEdge.x, greenEdge.y, Color32(0, 255, 0, 255));  // the rest of it shows
    EXPECT_PIXEL(px, culled.x, culled.y, Color32(0, 0, 0, 255));          // culled from the main camera
    EXPECT_PIXEL(px, 110, 110, Color32(255, 255, 0, 255));  // the preview, through the raw image

    std::vector<Color32> target = previewTarget.ReadPixels();
    ASSERT_EQ(target.size(), 32u * 32u);
    // Indexes with the target's own width of 32; At would use the screen's 120.
    auto targetAt = [&](vec3 world) {
        vec3 p = preview.WorldToScreenPoint(world);
        return target[std::size_t(int(p.y)) * 32 + std::size_t(int(p.x))];
    };
    // The canvas in front of the box; nothing of the other layers.
    EXPECT_TRUE(Near(targetAt({30, 0, 0}), Color32(255, 255, 0, 255)));
    // The preview canvas ends at x = 30.5, so this point shows the camera's background.
    EXPECT_TRUE(Near(targetAt({31.5f, 1.5f, 0}), Color32(0, 0, 255, 255)));
    // Cut while the camera still exists, so the image keeps no pointer to it during teardown.
    shown.cameraTexture = nullptr;
}

TEST_F(UiRenderTest, RawImageShowsACamerasRenderTexture) {
    Screen::width = 100;
    Screen::height = 100;
    RenderTexture preview(16, 16);
    Node& cameraNode = scene.CreateNode("Preview Camera");
    Camera& camera = cameraNode.AddComponent<Camera>();
    camera.targetTexture = &preview;
    camera.backgroundColor = Color(1, 0, 1, 1);
    Canvas& canvas = MakeCanvas();
    RawImage& raw = Make<RawImage>(canvas.GetNode(), "Preview", {30, 30}, {40, 40}, Color::White());
    // Here the image is handed the texture itself, not the camera as in the test above.
    raw.SetTexture(&preview);
    auto px = Render();
    EXPECT_PIXEL(px, 30, 30, Color32(255, 0, 255, 255));
    // Outside the image, which covers 10 to 50, and no camera draws to the screen, so the frame is
    // black here.
    EXPECT_PIXEL(px, 80, 80, Color32(0, 0, 0, 255));
    raw.SetTexture(nullptr);  // before the texture goes
}

}  // namespace
