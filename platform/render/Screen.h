// The drawable the game is shown on, as the backend last reported it, and the display settings the game
// may ask for. Headless runs keep the default portrait size so projection works without a window.
#pragma once

namespace platform {

struct Screen {
    /// Drawable width in pixels (high-DPI aware: the GL viewport size, not window points).
    static inline int width = 540;
    /// Drawable height in pixels.
    static inline int height = 960;
    /// Dots per inch of the display the window is on; 96 when unknown.
    static inline float dpi = 96;
    /// The main display's own resolution in pixels (not the window's); 0 when unknown (headless).
    static inline int nativeWidth = 0;
    static inline int nativeHeight = 0;
    /// True keeps the display from dimming or sleeping while the app runs.
    static inline bool neverSleep = false;
    /// Frames per second the windowed backend paces to; 0 or less: as fast as vsync allows.
    static inline int targetFrameRate = 60;

    /// Back to the defaults above (a new engine in tests).
    static void Reset() {
        width = 540;
        height = 960;
        dpi = 96;
        nativeWidth = nativeHeight = 0;
        neverSleep = false;
        targetFrameRate = 60;
    }
};

}  // namespace platform
