// An SDL window with an OpenGL 3.3 core context made current for its lifetime. A hidden window gives
// headless runs and render tests a context to draw offscreen with.
#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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
        /// Samples per pixel of a visible window's picture (0 or 1: none, up to kMaxSamples); empty:
        /// kGpuSamples where a GPU draws, none where GL is a software renderer, whose every sample is
        /// CPU time. Hidden windows never multisample: their pictures go to framebuffer objects.
        std::optional<int> multisampling;
    };
    /// The samples per pixel a GPU's window gets when the options leave it open.
    static constexpr int kGpuSamples = 4;
    static constexpr int kMaxSamples = 16;

    /// True for the GL_RENDERER strings of the software rasterisers (llvmpipe, softpipe, swrast).
    static bool IsSoftwareRenderer(std::string_view renderer);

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
    /// Samples per pixel of the window's picture (0: none).
    int Samples() const;
    /// The GL_RENDERER string of the context.
    std::string Renderer() const;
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
