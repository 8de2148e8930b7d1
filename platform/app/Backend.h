// What the frame loop needs from the machine: events, frame timing and (for windowed backends) drawing.
#pragma once

namespace platform {

class Engine;

class Backend {
public:
    virtual ~Backend() = default;
    /// Reports this frame's events through Input's setters (Input::BeginFrame has already run).
    virtual void PollEvents() = 0;
    /// True when this frame's events hold a request to close the app (window closed, quit signal).
    virtual bool QuitRequested() const { return false; }
    /// Real seconds taken by the frame that just ended; the run loop passes it to Engine::Step. Windowed
    /// backends pace frames here (vsync, frame cap).
    virtual float NextFrameSeconds() = 0;
    /// Draws the frame (cameras by depth, then overlay canvases). Headless backends draw nothing.
    virtual void Render(Engine& engine) { (void)engine; }
    /// False for backends without a window or GL context.
    virtual bool HasDisplay() const { return false; }
    /// True while the app is in the background (window minimised or hidden, phone app sent away), as of
    /// the last PollEvents.
    virtual bool InBackground() const { return false; }
};

}  // namespace platform
