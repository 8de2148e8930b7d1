// A process-wide facility that belongs to one engine rather than to a scene (the web client's transfers),
// made on first use through Engine::GetService and stepped once per frame.
#pragma once

namespace platform {

class EngineService {
public:
    virtual ~EngineService() = default;
    /// Once per frame, after every scene's end-of-frame work and deferred destroys, before rendering.
    virtual void EndOfFrame() {}
};

}  // namespace platform
