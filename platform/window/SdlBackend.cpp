/*
 * Connects an SDL window to the engine: window and input events become Input and Screen state, and
 * frames are paced, drawn and swapped. Polling converts mouse and touch positions to drawable
 * pixels with y up, using the sizes read from the window. Mouse and fingers share one primary
 * pointer, and a record of who holds it, kept between polls, stops one from moving or releasing
 * the other's press. Pacing measures each frame from the end of the previous wait, starting at
 * construction.
 */
#include "platform/window/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/app/Input.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/window/GlWindow.h"

namespace platform {

// Touch and mouse state that outlives a poll. The owner is whoever holds button 0, and primary
// means something only while the owner is Finger. Each finger in the list is down at present, with
// its last position in drawable pixels.
struct SdlBackend::Pointer {
    enum class Owner { None, Mouse, Finger };
    struct Finger {
        SDL_FingerID sdlId;
        int fingerId;
        vec2 position;
    };
    Owner owner = Owner::None;
    SDL_FingerID primary = 0;
    std::vector<Finger> fingers;

    // Phones number fingers from 0 and reuse the lowest free number.
    int FreeFingerId() const {
        // With fingers 0 and 2 down this returns 1. The loop ends because a finite list cannot
        // hold every number.
        for (int id = 0;; ++id)
            if (std::none_of(fingers.begin(), fingers.end(),
                             [&](const Finger& f) { return f.fingerId == id; }))
                return id;
    }
    // The result points into the vector, so it must not be used after a finger is added or erased.
    Finger* Find(SDL_FingerID id) {
        auto it =
            std::find_if(fingers.begin(), fingers.end(), [&](const Finger& f) { return f.sdlId == id; });
        return it == fingers.end() ? nullptr : &*it;
    }
};

namespace {

// The three ranges rely on Key listing its letters, digits and function keys in the same unbroken
// order as SDL: SDLK_c is SDLK_a + 2 and so gives Key::A + 2. Unmapped keys give Key::None.
Key ToKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return Key(int(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return Key(int(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return Key(int(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return Key::Control;
        default:
            return Key::None;
    }
}

// Mouse button to Input button: left is the primary pointer (0), right 1, middle 2.
int ToButton(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

SdlBackend::SdlBackend(std::unique_ptr<GlWindow> window)
    : window(std::move(window)),
      pointer(std::make_unique<Pointer>()),
      lastFrame(std::chrono::steady_clock::now()) {}

SdlBackend::~SdlBackend() = default;

Result<std::unique_ptr<SdlBackend>> SdlBackend::Create(const Options& options) {
    auto made = GlWindow::Create(options);
    if (!made) return MakeError(made.ErrorMessage());
    std::unique_ptr<SdlBackend> backend(new SdlBackend(std::move(made).Value()));
    // Without vsync (some drivers, Xvfb) the frame cap alone paces the loop.
    backend->window->SetVsync(true);
    // Fills in Screen before the first poll, so sizes are valid as soon as the backend exists.
    backend->RefreshScreen();
    backend->ApplySleepSetting();
    return backend;
}

void SdlBackend::RefreshScreen() {
    glm::ivec2 d = window->DrawableSize();
    // Clamped to 1 so that a window without area never gives a zero size to divide by.
    Screen::width = std::max(d.x, 1);
    Screen::height = std::max(d.y, 1);
    Screen::dpi = window->Dpi();
    SDL_DisplayMode mode{};
    // When SDL cannot tell the desktop mode, the native size keeps its earlier value.
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        Screen::nativeWidth = mode.w;
        Screen::nativeHeight = mode.h;
    }
}

void SdlBackend::ApplySleepSetting() {
    // Called on every poll, so SDL is asked again only when the setting differs from the one last
    // applied.
    if (appliedNeverSleep == int(Screen::neverSleep)) return;
    appliedNeverSleep = int(Screen::neverSleep);
    if (Screen::neverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void SdlBackend::PollEvents() {
    // A quit request lasts until the next poll, while the background flag holds until an event
    // changes it.
    quitRequested = false;
    ApplySleepSetting();
    RefreshScreen();
    glm::ivec2 win = window->WindowSize();
    // For a 540x960 window with a 1080x1920 drawable the scale is 2, and a click at (10, 0)
    // becomes (20, 1918).
    vec2 scale(win.x > 0 ? float(Screen::width) / float(win.x) : 1.0f,
               win.y > 0 ? float(Screen::height) / float(win.y) : 1.0f);
    // Window points (y down) to drawable pixels (y up).
    auto fromWindow = [&](int x, int y) { return vec2(float(x) * scale.x, float(win.y - 1 - y) * scale.y); };
    // Normalised touch coordinates (y down) to drawable pixels (y up).
    auto fromTouch = [&](float x, float y) {
        return vec2(x * float(Screen::width), (1 - y) * float(Screen::height));
    };

    Pointer& p = *pointer;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quitRequested = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) quitRequested = true;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) RefreshScreen();
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN)
                    background = true;
                if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                    e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
                    background = false;
                break;
            case SDL_APP_DIDENTERBACKGROUND:
                background = true;
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                background = false;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Auto-repeat is dropped, so a held key counts as one press.
                if (!e.key.repeat) Input::SetKey(ToKey(e.key.keysym.sym), e.type == SDL_KEYDOWN);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID && p.owner != Pointer::Owner::Finger)
                    Input::SetMousePosition(fromWindow(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                int button = ToButton(e.button.button);
                bool down = e.type == SDL_MOUSEBUTTONDOWN;
                if (button < 0) break;
                if (button == 0) {
                    // A finger already holds the primary pointer: the mouse waits until it lifts.
                    if (p.owner == Pointer::Owner::Finger) break;
                    // A release counts only if the mouse made the press. If the button went down
                    // while a finger held the pointer and that finger then lifted, the later mouse
                    // release is ignored here.
                    if (!down && p.owner != Pointer::Owner::Mouse) break;
                    p.owner = down ? Pointer::Owner::Mouse : Pointer::Owner::None;
                    Input::SetMousePosition(fromWindow(e.button.x, e.button.y));
                }
                Input::SetMouseButton(button, down);
                break;
            }
            case SDL_FINGERDOWN: {
                if (p.Find(e.tfinger.fingerId)) break;
                vec2 at = fromTouch(e.tfinger.x, e.tfinger.y);
                // The free number is chosen before the finger joins the list, so it cannot clash
                // with itself.
                p.fingers.push_back({e.tfinger.fingerId, p.FreeFingerId(), at});
                Input::SetTouch({p.fingers.back().fingerId, at, vec2(0), TouchPhase::Began});
                // Later fingers, or one landing while the mouse button is held, are reported as
                // touches but leave the pointer alone.
                if (p.owner == Pointer::Owner::None) {
                    p.owner = Pointer::Owner::Finger;
                    p.primary = e.tfinger.fingerId;
                    Input::SetMousePosition(at);
                    Input::SetMouseButton(0, true);
                }
                break;
            }
            case SDL_FINGERMOTION: {
                Pointer::Finger* f = p.Find(e.tfinger.fingerId);
                if (!f) break;
                vec2 at = fromTouch(e.tfinger.x, e.tfinger.y);
                // A touch that began this frame stays "began" so the press is not lost.
                TouchPhase phase = TouchPhase::Moved;
                for (int i = 0; i < Input::TouchCount(); ++i)
                    if (Input::GetTouch(i).fingerId == f->fingerId &&
                        Input::GetTouch(i).phase == TouchPhase::Began)
                        phase = TouchPhase::Began;
                // The delta runs from this finger's previous event, so the stored position is
                // updated only afterwards.
                Input::SetTouch({f->fingerId, at, at - f->position, phase});
                f->position = at;
                if (p.owner == Pointer::Owner::Finger && p.primary == e.tfinger.fingerId)
                    Input::SetMousePosition(at);
                break;
            }
            case SDL_FINGERUP: {
                Pointer::Finger* f = p.Find(e.tfinger.fingerId);
                if (!f) break;
                vec2 at = fromTouch(e.tfinger.x, e.tfinger.y);
                Input::SetTouch({f->fingerId, at, at - f->position, TouchPhase::Ended});
                // Remaining fingers do not inherit the pointer: it stays free until a new finger
                // or mouse press takes it.
                if (p.owner == Pointer::Owner::Finger && p.primary == e.tfinger.fingerId) {
                    Input::SetMousePosition(at);
                    Input::SetMouseButton(0, false);
                    p.owner = Pointer::Owner::None;
                }
                SDL_FingerID gone = e.tfinger.fingerId;
                // Erasing comes last because f points into this list. It also frees the finger's
                // number for the next touch.
                std::erase_if(p.fingers, [&](const Pointer::Finger& x) { return x.sdlId == gone; });
                break;
            }
            default:
                break;
        }
    }
}

// Waits out the frame cap, if there is one, and returns the seconds since the previous call. At 60
// frames per second the budget is about 16.7 ms: if 10 ms have passed, it sleeps about 5.7 ms and
// yields for the last one. A frame that took 25 ms does not wait and returns 0.025, unclamped.
float SdlBackend::NextFrameSeconds() {
    using Clock = std::chrono::steady_clock;
    if (Screen::targetFrameRate > 0) {
        auto budget = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(1.0 / Screen::targetFrameRate));
        auto due = lastFrame + budget;
        // Sleep most of the wait, then yield: sleeps overshoot by a millisecond or so.
        auto now = Clock::now();
        if (due - now > std::chrono::milliseconds(2))
            std::this_thread::sleep_for(due - now - std::chrono::milliseconds(1));
        while (Clock::now() < due) std::this_thread::yield();
    }
    auto now = Clock::now();
    float seconds = std::chrono::duration<float>(now - lastFrame).count();
    // Set to the actual time rather than the due time, so a late frame does not shorten the next
    // one's wait.
    lastFrame = now;
    return seconds;
}

void SdlBackend::Render(Engine& engine) {
    // The window may have changed since events were polled, so the sizes are read again just
    // before drawing.
    RefreshScreen();
    Renderer::RenderFrame(engine.Scenes(), 0);
    window->Swap();
}

}  // namespace platform
