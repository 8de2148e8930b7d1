/*
 * Collects scripted input in a queue and plays it into Input when PollEvents runs. Mouse and touch
 * share one primary pointer, and `owner` records which of them holds button 0, so that the other
 * cannot move or release it.
 */
#include "platform/app/HeadlessBackend.h"

namespace platform {

void HeadlessBackend::QueueKey(Key key, bool down) { queued.push_back({Event::Kind::Key, key, down}); }

// The move goes first, so the position is already up to date when the button changes.
void HeadlessBackend::QueuePointer(vec2 pixels, bool down) {
    queued.push_back({Event::Kind::Move, Key::None, false, pixels});
    queued.push_back({Event::Kind::Button, Key::None, down, pixels});
}

void HeadlessBackend::QueuePointerMove(vec2 pixels) {
    queued.push_back({Event::Kind::Move, Key::None, false, pixels});
}

void HeadlessBackend::QueueTouch(const Touch& touch) {
    queued.push_back({Event::Kind::Touch, Key::None, false, touch.position, touch});
}

void HeadlessBackend::ApplyTouch(const Touch& touch) {
    Input::SetTouch(touch);
    bool ends = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    // Only a finger that has just begun can claim the pointer. If finger 2 lands while finger 1
    // holds it, lifting finger 1 does not hand it to finger 2.
    if (touch.phase == TouchPhase::Began && owner == PointerOwner::None) {
        owner = PointerOwner::Finger;
        primaryFinger = touch.fingerId;
        Input::SetMousePosition(touch.position);
        Input::SetMouseButton(0, true);
        return;
    }
    if (owner != PointerOwner::Finger || touch.fingerId != primaryFinger) return;
    Input::SetMousePosition(touch.position);
    // The position was set just above, so the release is seen where the finger lifted.
    if (ends) {
        Input::SetMouseButton(0, false);
        owner = PointerOwner::None;
    }
}

void HeadlessBackend::PollEvents() {
    for (const Event& e : queued) {
        switch (e.kind) {
            case Event::Kind::Key: Input::SetKey(e.key, e.down); break;
            case Event::Kind::Button:
                // A finger holds the primary pointer: the mouse waits until it lifts.
                if (owner == PointerOwner::Finger || (!e.down && owner != PointerOwner::Mouse)) break;
                // Reached by a press when no finger owns the pointer, or by a release of the
                // mouse's own press.
                owner = e.down ? PointerOwner::Mouse : PointerOwner::None;
                Input::SetMouseButton(0, e.down);
                break;
            case Event::Kind::Move:
                if (owner != PointerOwner::Finger) Input::SetMousePosition(e.position);
                break;
            case Event::Kind::Touch:
                ApplyTouch(e.touch);
                break;
        }
    }
    queued.clear();
    // A close request is an event of one frame: a refused quit is not asked again.
    quit = quitQueued;
    quitQueued = false;
}

}  // namespace platform
