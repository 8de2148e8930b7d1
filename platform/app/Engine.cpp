#include "platform/app/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

#include "platform/app/Input.h"
#include "platform/core/Log.h"
#include "platform/scene/Node.h"
#include "platform/time/Time.h"

namespace platform {
namespace {

Engine* current = nullptr;

// Accumulated float frame times land a hair under a whole step; without slack a frame of exactly
// fixedDeltaTime could take no step and the next one two.
constexpr double kStepSlackSeconds = 1e-7;

// Physics steps one frame may take: a frame of the longest scaled duration at time scale 1 (plus the
// step left over from the frame before) never loses time, and a high time scale cannot stall a frame
// on thousands of steps.
int MaxStepsPerFrame(float step) {
    return int(std::ceil(Time::maximumDeltaTime / step)) + 1;
}

}  // namespace

namespace {
std::vector<void (*)(Engine&)>& StartupHooks() {
    static std::vector<void (*)(Engine&)> hooks;
    return hooks;
}

// The outermost marked nodes in the tree below `node`, the node itself included (a marked node's
// subtree goes with it).
void CollectOutliving(Node& node, std::vector<Node*>& out) {
    if (node.OutlivesScene()) {
        out.push_back(&node);
        return;
    }
    for (Node* child : node.Children()) CollectOutliving(*child, out);
}
}  // namespace

void Engine::AddStartupHook(void (*hook)(Engine& engine)) {
    StartupHooks().push_back(hook);
}

Engine::Engine(Backend& backend) : backend(backend) {
    Time::Reset();
    Input::Reset();
    current = this;
    for (auto hook : StartupHooks()) hook(*this);
}

Engine::~Engine() {
    // Later scenes may hold pointers into earlier ones (a persistent scene is loaded first).
    while (!scenes.empty()) scenes.pop_back();
    // Scenes' routines may own work a service runs (web requests): they end first.
    while (!services.empty()) services.pop_back();
    if (current == this) current = nullptr;
}

Engine* Engine::Current() {
    return current;
}

Scene& Engine::CreateScene(std::string name) {
    return AddScene(std::make_unique<Scene>(std::move(name)));
}

Scene& Engine::AddScene(std::unique_ptr<Scene> scene) {
    assert(scene && scene->IsLive() && "AddScene takes a live scene");
    scenes.push_back(std::move(scene));
    return *scenes.back();
}

void Engine::UnloadScene(Scene& scene) {
    scene.FlushAfterFrame();
    std::vector<Node*> outliving;
    for (Node* root : scene.Roots())
        if (!root->IsDestroying()) CollectOutliving(*root, outliving);
    if (!outliving.empty()) {
        // A marked node inside an unmarked tree is lifted out first, so destroying that tree spares it.
        for (Node* node : outliving)
            if (node->Parent() && !node->IsDestroying()) node->SetParent(nullptr, true);
        std::vector<Node*> doomed;
        for (Node* root : scene.Roots())
            if (!root->OutlivesScene()) doomed.push_back(root);
        scene.DestroyImmediate(doomed);
        return;
    }
    auto it = std::find_if(scenes.begin(), scenes.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it != scenes.end()) scenes.erase(it);
}

void Engine::Step(float realSeconds) {
    realSeconds = std::max(realSeconds, 0.0f);
    ++Time::frameCount;

    // 1. Events.
    Input::BeginFrame();
    backend.PollEvents();
    if (backend.QuitRequested() && !quitting) RequestQuit();
    if (!runInBackground && backend.InBackground()) {
        // A paused app has no frame: its clocks and routines stand still until it comes back. What
        // is left to write is written now: a paused app may be killed without warning.
        --Time::frameCount;
        FlushAfterFrame();
        return;
    }

    // 2. Time.
    Time::unscaledDeltaTime = realSeconds;
    Time::unscaledTime += realSeconds;
    Time::realtimeSinceStartup += realSeconds;
    float frameDelta = std::min(realSeconds, Time::maximumDeltaTime) * std::max(Time::timeScale, 0.0f);
    Time::deltaTime = frameDelta;
    Time::time += frameDelta;

    // 3. Physics.
    fixedAccumulator += frameDelta;
    FixedSteps();
    Time::deltaTime = frameDelta;

    // 4-8. Scene phases; indexed loops because a phase may load another scene.
    for (std::size_t i = 0; i < scenes.size(); ++i) scenes[i]->RunPointerEvents();
    for (std::size_t i = 0; i < scenes.size(); ++i) scenes[i]->RunStartAndUpdate();
    for (std::size_t i = 0; i < scenes.size(); ++i) scenes[i]->RunRoutines();
    for (std::size_t i = 0; i < scenes.size(); ++i) scenes[i]->RunLateUpdate();
    for (std::size_t i = 0; i < scenes.size(); ++i) scenes[i]->RunEndOfFrame();
    for (std::size_t i = 0; i < services.size(); ++i) services[i]->EndOfFrame();
    if (endOfFrameHook) endOfFrameHook();

    // 9. Render.
    backend.Render(*this);

    // 10. Work that waited for the frame to be shown.
    FlushAfterFrame();
}

void Engine::FlushAfterFrame() {
    for (std::size_t i = 0; i < scenes.size(); ++i) scenes[i]->FlushAfterFrame();
}

void Engine::FixedSteps() {
    float step = Time::fixedDeltaTime;
    if (step <= 0) return;
    const int maxSteps = MaxStepsPerFrame(step);
    for (int taken = 0; fixedAccumulator + kStepSlackSeconds >= step; ++taken) {
        if (taken == maxSteps) {
            if (!stepCapLogged) {
                char line[160];
                std::snprintf(line, sizeof line,
                              "Engine: physics fell behind: at most %d steps a frame, %.2f s of scaled time "
                              "dropped (said once)",
                              maxSteps, fixedAccumulator);
                LogWarning(line);
                stepCapLogged = true;
            }
            fixedAccumulator = 0;
            break;
        }
        fixedAccumulator -= step;
        Time::deltaTime = step;
        for (std::size_t i = 0; i < scenes.size(); ++i) scenes[i]->RunFixedUpdate();
        // The count moves before the waiters resume: a wait filed after this point is for the next step.
        ++Time::physicsStepCount;
        for (std::size_t i = 0; i < scenes.size(); ++i) scenes[i]->RunPhysicsStep(step);
    }
    fixedAccumulator = std::max(fixedAccumulator, 0.0);
}

void Engine::Run(long long maxFrames) {
    for (long long frame = 0; !quitting && (maxFrames < 0 || frame < maxFrames); ++frame)
        Step(frame == 0 ? 0.0f : backend.NextFrameSeconds());
}

bool Engine::RequestQuit() {
    if (quitRequestHook && !quitRequestHook()) return false;
    quitting = true;
    return true;
}

}  // namespace platform
