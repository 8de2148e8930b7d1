// Puts a script's pointer and key events on top of another backend's: the wrapped backend reports its
// own events first, then the queued ones reach Input the same way, so the game sees a real pointer.
// Timing, drawing and quit requests are the wrapped backend's (fixed frames headless, real time in a
// window).
#pragma once

#include "platform/app/Backend.h"
#include "platform/app/HeadlessBackend.h"

namespace game {

class ScriptedBackend : public platform::Backend {
public:
    explicit ScriptedBackend(platform::Backend& inner) : inner(inner) {}

    /// Presses (`down`) or releases the primary pointer at `pixels` with the next frame's events.
    void QueuePointer(platform::vec2 pixels, bool down) { queue.QueuePointer(pixels, down); }
    void QueuePointerMove(platform::vec2 pixels) { queue.QueuePointerMove(pixels); }
    void QueueKey(platform::Key key, bool down) { queue.QueueKey(key, down); }

    void PollEvents() override {
        inner.PollEvents();
        queue.PollEvents();
    }
    bool QuitRequested() const override { return inner.QuitRequested(); }
    float NextFrameSeconds() override { return inner.NextFrameSeconds(); }
    void Render(platform::Engine& engine) override { inner.Render(engine); }
    bool HasDisplay() const override { return inner.HasDisplay(); }

private:
    platform::Backend& inner;
    // Used only for its event queue, which it hands to Input in order.
    platform::HeadlessBackend queue;
};

}  // namespace game
