/*
 * Keeps the input state of the current frame in one static State, shared by the whole process.
 * BeginFrame clears what lasts a single frame, the setters then record changes, and the getters
 * read the result. BeginFrame has to run before the frame's setters, or it would wipe the edges
 * they have just recorded.
 */
#include "platform/app/Input.h"

#include <algorithm>
#include <array>

namespace platform {
namespace {

constexpr int kButtons = 3;

struct State {
    std::array<bool, std::size_t(Key::Count)> held{}, down{}, up{};
    std::array<bool, kButtons> buttonHeld{}, buttonDown{}, buttonUp{};
    vec2 mouse{0};
    std::vector<Touch> touches;
};

State& S() {
    static State state;
    return state;
}

// Leaves out None and Count, so the getters answer false for them and SetKey ignores them.
bool ValidKey(Key key) { return key > Key::None && key < Key::Count; }
bool ValidButton(int b) { return b >= 0 && b < kButtons; }

}  // namespace

bool Input::GetKeyDown(Key key) { return ValidKey(key) && S().down[std::size_t(key)]; }
bool Input::GetKeyUp(Key key) { return ValidKey(key) && S().up[std::size_t(key)]; }
bool Input::GetKey(Key key) { return ValidKey(key) && S().held[std::size_t(key)]; }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && S().buttonDown[b]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && S().buttonUp[b]; }
bool Input::GetMouseButton(int b) { return ValidButton(b) && S().buttonHeld[b]; }
vec2 Input::MousePosition() { return S().mouse; }
int Input::TouchCount() { return int(S().touches.size()); }

// An index out of range gives a default Touch. Otherwise the reference points into the touch list,
// so it must not be kept past the next SetTouch or BeginFrame.
const Touch& Input::GetTouch(int index) {
    static const Touch none{};
    return index >= 0 && index < TouchCount() ? S().touches[index] : none;
}

void Input::BeginFrame() {
    State& s = S();
    s.down.fill(false);
    s.up.fill(false);
    s.buttonDown.fill(false);
    s.buttonUp.fill(false);
    // An ended touch stays readable for the rest of the frame that reported it and goes here, at
    // the start of the next.
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = vec2(0);
    }
}

void Input::SetKey(Key key, bool down) {
    if (!ValidKey(key)) return;
    State& s = S();
    auto i = std::size_t(key);
    // An edge needs a real change, so a repeated press of a held key adds none. A press and
    // release within one frame leave both edges set and the key not held.
    if (down && !s.held[i]) s.down[i] = true;
    if (!down && s.held[i]) s.up[i] = true;
    s.held[i] = down;
}

void Input::SetMouseButton(int b, bool down) {
    if (!ValidButton(b)) return;
    State& s = S();
    if (down && !s.buttonHeld[b]) s.buttonDown[b] = true;
    if (!down && s.buttonHeld[b]) s.buttonUp[b] = true;
    s.buttonHeld[b] = down;
}

void Input::SetMousePosition(vec2 pixels) { S().mouse = pixels; }

void Input::SetTouch(const Touch& touch) {
    auto& touches = S().touches;
    auto it = std::find_if(touches.begin(), touches.end(),
                           [&](const Touch& t) { return t.fingerId == touch.fingerId; });
    if (it == touches.end()) {
        touches.push_back(touch);
    } else {
        Touch updated = touch;
        // Movement adds up over the frame: reports at x 14 and then 19 for a touch that was at 10
        // give 4 and then 9.
        updated.deltaPosition = it->deltaPosition + (touch.position - it->position);
        *it = updated;
    }
}

void Input::Reset() { S() = State{}; }

}  // namespace platform
