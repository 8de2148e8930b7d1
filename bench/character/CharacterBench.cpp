// One character being posed, frame by frame: every IK control and solver enabled, the body grip dragged
// through real pointer events (so all six other handles follow), grips placing themselves, and the
// kinematic compound following its bones at each physics step. Prints microseconds and heap allocations
// per frame (goals: at most 50 us, 0 allocations), a frame of the same scene with nobody dragging, and
// the cost of the first-frame transplant of the origin rig onto a model, once per character.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>

#include "bench/support/AllocationCounter.h"
#include "game/character/ActorNew.h"
#include "game/character/IKControl.h"
#include "game/character/IKHandleUI.h"
#include "platform/app/Engine.h"
#include "platform/app/HeadlessBackend.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ContentLoader.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace {

using namespace platform;

constexpr float kFrame = 1.0f / 60.0f;

struct Stage {
    HeadlessBackend backend;
    Engine engine{backend};
    Scene& scene = engine.CreateScene("Bench");
    Camera* camera = nullptr;

    Stage() {
        AssetDatabase::Project();
        Screen::width = 1080;
        Screen::height = 1920;
        Node& cameraNode = scene.CreateNode("Camera");
        cameraNode.SetTag("MainCamera");
        cameraNode.SetPosition({0, 1.05f, -10});
        camera = &cameraNode.AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 1.9f;
        Node& floor = scene.CreateNode("Floor");
        floor.SetLayer(Layers::NameToLayer("Ground"));
        floor.SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().size = {12, 1, 4};
    }

    game::ActorNew* Load(const std::string& model) {
        std::string text = R"({ "template": "characters/Actor", "name": "Player")";
        if (!model.empty()) text += R"(, "set": { "Model": { "template": ")" + model + R"(" } })";
        text += " }";
        auto loaded = ContentLoader::LoadTree("bench/Player.json", text, scene);
        if (!loaded) {
            std::fprintf(stderr, "%s\n", loaded.ErrorMessage().c_str());
            std::abort();
        }
        return loaded.Value()->GetComponent<game::ActorNew>();
    }

    vec2 Pixels(vec3 world) const { return vec2(camera->WorldToScreenPoint(world)); }
};

void Posing(benchmark::State& state, bool dragging) {
    Stage stage;
    game::ActorNew* actor = stage.Load("");
    for (int i = 0; i < 10; ++i) stage.engine.Step(kFrame);
    game::IKControl* body = actor->GetControl(game::BodyPart::Body);
    vec3 grip = body->handleUI->GetNode().Position();
    if (dragging) {
        stage.backend.QueuePointer(stage.Pixels(grip), true);
        stage.engine.Step(kFrame);
    }
    // A slow circle of 0.15 around the press point, a step each frame.
    long long frame = 0;
    auto move = [&] {
        float a = 0.05f * float(frame++);
        stage.backend.QueuePointerMove(stage.Pixels(grip + 0.15f * vec3(std::cos(a) - 1, std::sin(a), 0)));
    };
    for (int i = 0; i < 200; ++i) {  // a full turn first: every buffer at its size
        if (dragging) move();
        stage.engine.Step(kFrame);
    }
    // How far the hips travel shows the drag is real (0 when idle).
    Node* hips = body->handlePoint;
    double travel = 0;
    vec3 last = hips->Position();
    long long before = bench::AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
        if (dragging) move();
        stage.engine.Step(kFrame);
        travel += glm::distance(hips->Position(), last);
        last = hips->Position();
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(bench::AllocationCount() - before) / double(frames);
    state.counters["hips_travel_per_frame"] = travel / double(frames);
}

void BM_PosingFrameDragging(benchmark::State& state) {
    Posing(state, true);
}
BENCHMARK(BM_PosingFrameDragging)->Unit(benchmark::kMicrosecond);

void BM_PosingFrameIdle(benchmark::State& state) {
    Posing(state, false);
}
BENCHMARK(BM_PosingFrameIdle)->Unit(benchmark::kMicrosecond);

// The first frame of a freshly loaded character: the transplant (one per character), plus that frame's
// ordinary work. The load itself is not timed.
void Transplant(benchmark::State& state, const std::string& model) {
    Stage stage;
    stage.engine.Step(kFrame);
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game::ActorNew* actor = stage.Load(model);
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        stage.engine.Step(kFrame);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        stage.scene.DestroyImmediate(actor->GetNode());
        state.ResumeTiming();
    }
    state.counters["us_first_frame"] = seconds * 1e6 / double(state.iterations());
}

void BM_TransplantPip(benchmark::State& state) {
    Transplant(state, "");
}
BENCHMARK(BM_TransplantPip)->Unit(benchmark::kMicrosecond);
void BM_TransplantTallScaled(benchmark::State& state) {
    Transplant(state, "models/Tall");
}
BENCHMARK(BM_TransplantTallScaled)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
