// The windowed backend: an SDL window with a GL 3.3 core context, SDL events turned into Input, frames
// paced by vsync and Screen::targetFrameRate, drawing through the Renderer.
//
// Positions reported to Input are drawable pixels with y up from the bottom-left, the same pixels the
// cameras project to, so on a high-DPI display a pointer and a projected point agree. The primary
// pointer follows the left mouse button or the first finger, whichever pressed first, never both.
#pragma once

#include <chrono>
#include <glm/vec2.hpp>
#include <memory>

#include "platform/app/Backend.h"
#include "platform/core/Result.h"
#include "platform/window/GlWindow.h"

namespace platform {

class SdlBackend : public Backend {
public:
    /// The window to open (a hidden one serves tests).
    using Options = GlWindow::Options;

    /// Opens the window; fails with the reason when there is no display or no GL 3.3 core.
    static Result<std::unique_ptr<SdlBackend>> Create(const Options& options);
    ~SdlBackend() override;

    void PollEvents() override;
    /// True in a frame whose events held a close request (window closed, quit signal).
    bool QuitRequested() const override { return quitRequested; }
    /// Waits out the rest of the frame budget (1 / Screen::targetFrameRate) and returns the real seconds
    /// since the previous call.
    float NextFrameSeconds() override;
    /// Draws every camera and overlay, then shows the frame.
    void Render(Engine& engine) override;
    bool HasDisplay() const override { return true; }
    /// Minimised or hidden window, or a phone app sent to the background.
    bool InBackground() const override { return background; }

    GlWindow& Window() { return *window; }

private:
    struct Pointer;
    SdlBackend(std::unique_ptr<GlWindow> window);
    void RefreshScreen();
    void ApplySleepSetting();

    std::unique_ptr<GlWindow> window;
    std::unique_ptr<Pointer> pointer;
    bool quitRequested = false;
    bool background = false;
    int appliedNeverSleep = -1;  // Screen::neverSleep last handed to SDL; -1 before the first
    std::chrono::steady_clock::time_point lastFrame;
};

}  // namespace platform
