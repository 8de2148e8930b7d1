// A backend with no window and no GL: time advances by a fixed frame length, input is scripted.
#pragma once

#include <vector>

#include "platform/app/Backend.h"
#include "platform/app/Input.h"

namespace platform {

class HeadlessBackend : public Backend {
public:
    /// `frameSeconds` is the frame length that Engine::Run uses.
    explicit HeadlessBackend(float frameSeconds = 1.0f / 60.0f) : frameSeconds(frameSeconds) {}

    // Scripted input, delivered at the start of the next frame in the order queued.
    void QueueKey(Key key, bool down);
    /// Presses (`down`) or releases the primary pointer at `pixels`.
    void QueuePointer(vec2 pixels, bool down);
    void QueuePointerMove(vec2 pixels);
    /// A touch as a phone reports it. As on a device, the first finger down while no pointer is held
    /// drives the primary pointer (position and button 0) until it lifts; pointer presses wait meanwhile.
    void QueueTouch(const Touch& touch);
    /// A close request, as when the user closes the window, delivered with the next frame's events.
    void QueueQuit() { quitQueued = true; }
    /// Sends the app to the background (true) or brings it back, as a phone does.
    void SetInBackground(bool value) { background = value; }
    bool InBackground() const override { return background; }

    void PollEvents() override;
    bool QuitRequested() const override { return quit; }
    float NextFrameSeconds() override { return frameSeconds; }

private:
    struct Event {
        enum class Kind { Key, Button, Move, Touch } kind;
        Key key = Key::None;
        bool down = false;
        vec2 position{0};
        Touch touch{};
    };
    void ApplyTouch(const Touch& touch);

    enum class PointerOwner { None, Mouse, Finger };
    std::vector<Event> queued;
    PointerOwner owner = PointerOwner::None;
    int primaryFinger = 0;
    float frameSeconds;
    bool quitQueued = false;
    bool background = false;
    bool quit = false;
};

}  // namespace platform
