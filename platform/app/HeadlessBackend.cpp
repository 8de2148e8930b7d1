#include "platform/app/HeadlessBackend.h"

namespace platform {

void HeadlessBackend::QueueKey(Key key, bool down) { queued.push_back({Event::Kind::Key, key, down}); }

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

void HeadlessBackend::PollEvents() {
    for (const Event& e : queued) {
        switch (e.kind) {
            case Event::Kind::Key: Input::SetKey(e.key, e.down); break;
            case Event::Kind::Button: Input::SetMouseButton(0, e.down); break;
            case Event::Kind::Move: Input::SetMousePosition(e.position); break;
            case Event::Kind::Touch: Input::SetTouch(e.touch); break;
        }
    }
    queued.clear();
    // A close request is an event of one frame: a refused quit is not asked again.
    quit = quitQueued;
    quitQueued = false;
}

}  // namespace platform
