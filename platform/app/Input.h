// The frame's input, as the backend reported it at the start of the frame. Positions are pixels with
// y up from the bottom-left corner of the window. A touch drives the primary pointer, never twice.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

enum class Key : std::uint16_t {
    None = 0,
    Escape,  // the back key
    Space,
    Return,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Control,  // either control key (editor shortcuts)
    Count
};

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    vec2 position{0};
    vec2 deltaPosition{0};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    /// Went down during this frame.
    static bool GetKeyDown(Key key);
    /// Went up during this frame.
    static bool GetKeyUp(Key key);
    /// Held now.
    static bool GetKey(Key key);

    /// Pointer button (0 = primary) went down / up during this frame, or is held.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetMouseButton(int button);
    /// Primary pointer position in pixels, y up from the bottom-left.
    static vec2 MousePosition();

    static int TouchCount();
    static const Touch& GetTouch(int index);

    // Written by backends.
    /// Starts a new frame: "down" and "up" edges from the previous frame are forgotten, ended touches dropped.
    static void BeginFrame();
    static void SetKey(Key key, bool down);
    static void SetMouseButton(int button, bool down);
    static void SetMousePosition(vec2 pixels);
    /// Adds or updates the touch with this finger id.
    static void SetTouch(const Touch& touch);
    /// Forgets everything (a new engine).
    static void Reset();
};

}  // namespace platform
