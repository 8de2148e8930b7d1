// The windowed backend under Xvfb: SDL events become Input (pixels y up, one primary pointer from the
// mouse or the first finger, never both), Escape is the back key, and closing asks the engine to quit.
#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>

#include "platform/app/Engine.h"
#include "platform/app/Input.h"
#include "platform/render/Screen.h"
#include "platform/window/SdlBackend.h"
#include "tests/platform/render/RenderDisplay.h"

using namespace platform;

namespace {

class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string reason;
        if (!limber::testing::EnsureTestDisplay(reason)) GTEST_SKIP() << reason;
        SdlBackend::Options options;
        options.width = 200;
        options.height = 100;
        options.visible = false;
        auto made = SdlBackend::Create(options);
        if (!made) GTEST_SKIP() << made.ErrorMessage();
        backend = std::move(made).Value();
        engine = std::make_unique<Engine>(*backend);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        engine.reset();
        backend.reset();
        Screen::Reset();
    }

    void Mouse(bool down, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    void Push(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }
    void Frame() { engine->Step(1.0f / 60.0f); }

    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<Engine> engine;
};

TEST_F(SdlBackendTest, ScreenIsTheDrawableAndThePointerIsInItsPixelsFromTheBottomLeft) {
    EXPECT_EQ(Screen::width, 200);
    EXPECT_EQ(Screen::height, 100);
    Mouse(true, 20, 10);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), vec2(20, 89));
    Mouse(false, 30, 99);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::MousePosition(), vec2(30, 0));
}

TEST_F(SdlBackendTest, MouseAndFingerNeverShareThePrimaryPointer) {
    // The mouse presses first: a finger is a touch but does not take the pointer.
    Mouse(true, 20, 10);
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, vec2(100, 50));
    EXPECT_EQ(Input::MousePosition(), vec2(20, 89));
    Mouse(false, 20, 10);
    Finger(SDL_FINGERMOTION, 7, 0.75f, 0.25f);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::MousePosition(), vec2(20, 89));  // the finger was never the primary pointer
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, vec2(50, 25));
    Finger(SDL_FINGERUP, 7, 0.75f, 0.25f);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));

    // A finger presses first: the mouse waits, and touch-made mouse events are ignored outright.
    Finger(SDL_FINGERDOWN, 9, 0.25f, 0.5f);
    Mouse(true, 150, 50);
    Mouse(true, 150, 50, SDL_TOUCH_MOUSEID);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), vec2(50, 50));
    Finger(SDL_FINGERMOTION, 9, 0.5f, 0.5f);
    Frame();
    EXPECT_EQ(Input::MousePosition(), vec2(100, 50));
    Mouse(false, 150, 50);  // the mouse's release is not the finger's
    Frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    Finger(SDL_FINGERUP, 9, 0.5f, 0.5f);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(SdlBackendTest, EscapeIsTheBackKeyAndRepeatsAreNotNewPresses) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&e);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    e.key.repeat = 1;
    SDL_PushEvent(&e);
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Escape));
}

TEST_F(SdlBackendTest, ClosingGoesThroughTheQuitRequestHook) {
    int asked = 0;
    engine->quitRequestHook = [&] { return ++asked > 1; };
    Push(SDL_QUIT);
    Frame();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(engine->Quitting());
    Frame();  // a refused request is not asked again without a new close
    EXPECT_EQ(asked, 1);
    Push(SDL_QUIT);
    Frame();
    EXPECT_TRUE(engine->Quitting());
}

TEST_F(SdlBackendTest, NeverSleepKeepsTheScreenAwakeUntilItIsCleared) {
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    Screen::neverSleep = true;
    Frame();
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    Screen::neverSleep = false;
    Frame();
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

TEST_F(SdlBackendTest, FramesArePacedToTheTargetRate) {
    Screen::targetFrameRate = 20;
    backend->NextFrameSeconds();
    float seconds = backend->NextFrameSeconds();
    EXPECT_GE(seconds, 0.049f);  // never faster than the cap; no upper bound (machines stall)
}

}  // namespace

namespace {

// Multisampling left to the window: none on a software renderer (Xvfb's Mesa is one), where every sample
// is CPU time; a count asked for is honoured on visible windows and never on hidden ones.
TEST(GlWindowMultisampling, NoneOnASoftwareRendererUnlessAskedForAndNeverHidden) {
    std::string reason;
    if (!limber::testing::EnsureTestDisplay(reason)) GTEST_SKIP() << reason;
    struct Case {
        bool visible;
        std::optional<int> asked;
        int samples;
    };
    for (const Case& c :
         {Case{true, std::nullopt, 0}, Case{true, 4, 4}, Case{true, 0, 0}, Case{false, 4, 0}}) {
        GlWindow::Options options;
        options.width = 64;
        options.height = 64;
        options.visible = c.visible;
        options.multisampling = c.asked;
        auto window = GlWindow::Create(options);
        ASSERT_TRUE(window) << window.ErrorMessage();
        EXPECT_TRUE(GlWindow::IsSoftwareRenderer((*window)->Renderer())) << (*window)->Renderer();
        EXPECT_EQ((*window)->Samples(), c.samples)
            << (c.visible ? "visible" : "hidden") << ", asked " << (c.asked ? *c.asked : -1);
    }
    EXPECT_FALSE(GlWindow::IsSoftwareRenderer("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
    EXPECT_FALSE(
        GlWindow::IsSoftwareRenderer("AMD Radeon RX 580 (radeonsi, polaris10, LLVM 15.0.6, DRM 3.49)"));
    EXPECT_TRUE(GlWindow::IsSoftwareRenderer("softpipe"));
}

}  // namespace
