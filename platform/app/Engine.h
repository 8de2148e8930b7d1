// The frame loop. One thread; each frame, in this order:
//   1. backend events -> Input
//   2. time: deltaTime = min(real frame time, maximumDeltaTime) * timeScale
//   3. physics steps while the scaled accumulator holds fixedDeltaTime: every FixedUpdate, the step,
//      then the routines waiting for it; at most ceil(maximumDeltaTime / fixedDeltaTime) + 1 steps a
//      frame, the rest of the accumulator dropped
//   4. UI pointer events
//   5. pending Starts, then every Update
//   6. routines due this frame, in start order
//   7. every LateUpdate
//   8. end-of-frame work of the scene systems, then deferred destroys, then the engine's services
//      (web requests polled)
//   9. render (windowed backends)
//  10. each scene's after-frame work (Scene::RunAfterFrame), once the frame is drawn
// Each phase runs over every scene, in load order, before the next phase begins.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/app/Backend.h"
#include "platform/app/EngineService.h"
#include "platform/scene/Scene.h"

namespace platform {

class Engine {
public:
    /// Makes the engine current and resets Time and Input.
    explicit Engine(Backend& backend);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine made last and still alive, or null.
    static Engine* Current();

    Backend& GetBackend() { return backend; }

    /// A new empty live scene, run after the scenes already loaded.
    Scene& CreateScene(std::string name);
    /// Takes a built scene (from a loader) and runs it after the scenes already loaded.
    Scene& AddScene(std::unique_ptr<Scene> scene);
    /// Destroys a scene whole, except for nodes marked to outlive it (Node::SetOutlivesScene): those
    /// become roots (keeping their world placement) and the scene stays loaded holding only them, so it
    /// serves as the persistent scene. The scene's after-frame work runs first. Not from inside that
    /// scene's own hooks or routines.
    void UnloadScene(Scene& scene);
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return scenes; }

    /// Runs one whole frame that took `realSeconds` of real time.
    void Step(float realSeconds);
    /// Runs frames until a quit is granted or `maxFrames` frames have run (negative: no limit).
    void Run(long long maxFrames = -1);

    /// Asks to quit; granted unless `quitRequestHook` says no. Returns whether it was granted.
    bool RequestQuit();
    bool Quitting() const { return quitting; }
    /// Answers quit requests; true grants. Unset grants every request.
    std::function<bool()> quitRequestHook;

    /// Work run once by every new engine, before any scene is loaded (registered from static
    /// initialisers with REGISTER_STARTUP_HOOK; run in registration order).
    static void AddStartupHook(void (*hook)(Engine& engine));

    /// The engine's service of type T, made (default-constructed) on first use; services are stepped in
    /// the order they were made and destroyed after every scene.
    template <class T>
    T& GetService() {
        static_assert(std::is_base_of_v<EngineService, T>);
        for (const auto& s : services)
            if (auto* t = dynamic_cast<T*>(s.get())) return *t;
        services.push_back(std::make_unique<T>());
        return static_cast<T&>(*services.back());
    }

    /// Runs after the frame's deferred destroys, before rendering (for tools and tests).
    std::function<void()> endOfFrameHook;
    /// When false, frames in which the backend reports the app in the background only take events and
    /// run any after-frame work still queued: no time passes, no hook runs, nothing is drawn.
    bool runInBackground = true;

private:
    void FixedSteps();
    void FlushAfterFrame();

    Backend& backend;
    std::vector<std::unique_ptr<Scene>> scenes;
    std::vector<std::unique_ptr<EngineService>> services;
    double fixedAccumulator = 0;
    bool stepCapLogged = false;  // the step cap is reported once per engine
    bool quitting = false;
};

}  // namespace platform

#define LIMBER_STARTUP_CONCAT2(a, b) a##b
#define LIMBER_STARTUP_CONCAT(a, b) LIMBER_STARTUP_CONCAT2(a, b)
/// Registers `hook` (void(platform::Engine&)) to run when each engine is made.
#define REGISTER_STARTUP_HOOK(hook)                                              \
    static const bool LIMBER_STARTUP_CONCAT(limberStartupHook_, __LINE__) = [] { \
        ::platform::Engine::AddStartupHook(hook);                                \
        return true;                                                             \
    }()
