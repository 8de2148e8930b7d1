// The UI demo in a real (hidden) window under Xvfb: mouse events from SDL reach the button.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/app/Engine.h"
#include "platform/assets/ContentLoader.h"
#include "platform/render/Screen.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/window/SdlBackend.h"
#include "tests/platform/render/RenderDisplay.h"

namespace {

using namespace platform;

TEST(UiDemoWindowTest, TheMouseClicksTheButton) {
    std::string reason;
    // Without a display, or a window on it, the test is skipped rather than failed, since neither
    // says anything about the button.
    if (!limber::testing::EnsureTestDisplay(reason)) GTEST_SKIP() << reason;
    SdlBackend::Options options;
    options.width = 270;
    options.height = 480;
    options.visible = false;
    auto made = SdlBackend::Create(options);
    if (!made) GTEST_SKIP() << made.ErrorMessage();
    auto backend = std::move(made).Value();
    {
        // The engine works on the backend by reference, so the inner block ends its life before
        // backend.reset() destroys the window.
        Engine engine(*backend);
        Scene& scene = engine.CreateScene("ui-demo");
        auto loaded = ContentLoader::LoadScene(scene, "scenes/ui-demo");
        ASSERT_TRUE(loaded) << loaded.ErrorMessage();
        // Drops events queued while the window was being made, so the engine's steps start from an
        // empty queue.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        engine.Step(1.0f / 60.0f);

        auto corners = scene.Find("Canvas/Button")->GetComponent<RectTransform>()->GetWorldCorners();
        vec2 center = (vec2(corners[0]) + vec2(corners[2])) * 0.5f;
        // SDL reports window points from the top-left; the drawable has the same size here.
        ASSERT_EQ(Screen::height, 480);
        // The button goes down in one frame and up in the next, which together make one click.
        for (bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = int(center.x);
            // Corners count y from the bottom and SDL from the top, so a centre at y = 100 becomes
            // 480 - 100 = 380.
            e.button.y = Screen::height - int(center.y);
            SDL_PushEvent(&e);
            engine.Step(1.0f / 60.0f);
        }
        // One click uses the singular "time", unlike the plural for larger counts.
        EXPECT_EQ(scene.Find("Canvas/Label")->GetComponent<Text>()->GetText(), "Pressed 1 time, bar at 10%");
        EXPECT_NEAR(scene.Find("Canvas/Bar/Fill")->GetComponent<Image>()->FillAmount(), 0.1f, 1e-6f);
    }
    backend.reset();
    // Screen is static state, so the small window's size must not carry over into later tests.
    Screen::Reset();
}

}  // namespace
