// An SDL window with an OpenGL 3.3 core context made current for its lifetime. A hidden window gives
// headless runs and render tests a context to draw offscreen with.
#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "platform/core/Result.h"

namespace platform {

class GlWindow {
public:
    struct Options {
        std::string title = "Limber";
        /// Requested size in window points (the drawable may be larger on high-DPI displays); >= 1.
        int width = 540;
        int height = 960;
        bool visible = true;
        bool resizable = true;
        /// Shrinks the window, keeping its shape, when it would not fit the display.
        bool fitDisplay = true;
    };

    /// Opens the window and its context; fails with the reason when there is no display or no GL 3.3.
    static Result<std::unique_ptr<GlWindow>> Create(const Options& options);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    /// Size in window points (what mouse events use).
    glm::ivec2 WindowSize() const;
    /// Size of the GL drawable in pixels.
    glm::ivec2 DrawableSize() const;
    /// Dots per inch of the display the window is on; 96 when SDL cannot tell.
    float Dpi() const;
    /// SDL's id of the window, to match window events.
    unsigned Id() const;
    /// Waits for vertical blank on swap when `on`; false if the driver refused.
    bool SetVsync(bool on);
    /// Shows the frame just drawn.
    void Swap();

private:
    struct Impl;
    explicit GlWindow(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

}  // namespace platform
