// How engine costs grow with content: each figure at N = 100, 1,000 and 10,000, and its growth from
// 1,000 to 10,000 (a linear cost grows about 10x; the goal is <= 12x, and <= 2x for the physics
// queries, which should not depend on how many colliders are far away). Every figure is the median of
// several rounds, each timed on a freshly built scene where the work destroys what it measures.
//   frame, passive     a headless frame with N behaviours that override no per-frame hook
//   frame, idle waits  a headless frame with N routines waiting a long scaled-time wait
//   teardown           destroying a scene of N nodes that each hold an updating behaviour
//   destroy half       Destroy on every other of N nodes (each with a behaviour that runs a routine),
//                      then the end-of-frame flush
//   physics step       one physics step with N idle static box colliders
//   OverlapBox         one box overlap query touching one of N colliders
//   SphereCast         one sphere cast hitting one of N colliders
// Arguments other than --benchmark flags (which bench/run passes to every benchmark, and which are
// ignored here) pick rows by a part of their name: `bench_scale teardown "destroy half"`.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/app/HeadlessBackend.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Behaviour.h"
#include "platform/time/Time.h"

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

constexpr std::array<int, 3> kSizes = {100, 1000, 10000};
constexpr float kFrame = 1.0f / 60.0f;

struct Passive : Behaviour {
    int value = 0;
};

struct Updating : Behaviour {
    float accumulated = 0;
    void Update() override { accumulated += Time::deltaTime; }
};

struct Waiting : Behaviour {
    Routine Idle() {
        for (;;) co_await WaitForSeconds{1e6f};
    }
    Routine Ticking() {
        for (;;) co_await NextFrame{};
    }
};

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Median seconds per call of `work`, timed in `rounds` rounds of `reps` calls after `warm` untimed calls.
double PerCall(const std::function<void()>& work, int reps, int rounds = 7, int warm = 10) {
    for (int i = 0; i < warm; ++i) work();
    std::vector<double> samples;
    for (int r = 0; r < rounds; ++r) {
        auto start = Clock::now();
        for (int i = 0; i < reps; ++i) work();
        samples.push_back(Seconds(Clock::now() - start) / reps);
    }
    return Median(samples);
}

// Median seconds of `measure(setup())` over `rounds` fresh setups; the setup itself is not timed.
template <class Setup, class Measure>
double PerBuild(Setup setup, Measure measure, int rounds = 7) {
    std::vector<double> samples;
    for (int r = 0; r < rounds; ++r) {
        auto state = setup();
        auto start = Clock::now();
        measure(*state);
        samples.push_back(Seconds(Clock::now() - start));
    }
    return Median(samples);
}

struct World {
    HeadlessBackend backend;
    Engine engine{backend};
    Scene& scene = engine.CreateScene("Scale");
};

int FrameReps(int n) {
    return std::max(20, 200000 / n);
}

double FramePassive(int n) {
    World w;
    for (int i = 0; i < n; ++i) w.scene.CreateNode("Passive").AddComponent<Passive>();
    // No physics step in these frames: the frame itself is what is timed.
    Time::fixedDeltaTime = 1e6f;
    return PerCall([&] { w.engine.Step(kFrame); }, FrameReps(n));
}

double FrameIdleWaits(int n) {
    World w;
    Time::fixedDeltaTime = 1e6f;
    for (int i = 0; i < n; ++i) {
        auto& b = w.scene.CreateNode("Waiting").AddComponent<Waiting>();
        b.StartRoutine(b.Idle());
    }
    return PerCall([&] { w.engine.Step(kFrame); }, FrameReps(n));
}

double Teardown(int n) {
    return PerBuild(
        [n] {
            auto scene = std::make_unique<Scene>("Teardown");
            for (int i = 0; i < n; ++i) scene->CreateNode("Node").AddComponent<Updating>();
            return std::make_unique<std::unique_ptr<Scene>>(std::move(scene));
        },
        [](std::unique_ptr<Scene>& scene) { scene.reset(); });
}

double DestroyHalf(int n) {
    struct State {
        World w;
        std::vector<Node*> nodes;
    };
    return PerBuild(
        [n] {
            auto s = std::make_unique<State>();
            for (int i = 0; i < n; ++i) {
                Node& node = s->w.scene.CreateNode("Node");
                auto& b = node.AddComponent<Waiting>();
                b.StartRoutine(b.Ticking());
                s->nodes.push_back(&node);
            }
            return s;
        },
        [](State& s) {
            for (std::size_t i = 0; i < s.nodes.size(); i += 2) s.w.scene.Destroy(*s.nodes[i]);
            s.w.scene.FlushDestroyed();
        });
}

// N static boxes on a grid 3 units apart in x and z, none touching another.
void AddStatics(Scene& scene, int n) {
    for (int i = 0; i < n; ++i) {
        Node& node = scene.CreateNode("Static");
        node.SetPosition({float(i % 100) * 3.0f, 0, float(i / 100) * 3.0f});
        node.AddComponent<BoxCollider>().size = vec3(1);
    }
}

double PhysicsStep(int n) {
    World w;
    AddStatics(w.scene, n);
    // One physics step per frame; the frame's other work is near nothing (colliders have no hooks).
    return PerCall([&] { w.engine.Step(Time::fixedDeltaTime); }, std::max(20, 20000 / n));
}

double OverlapBoxQuery(int n) {
    World w;
    AddStatics(w.scene, n);
    w.engine.Step(kFrame);
    std::array<Collider*, 8> results{};
    int found = 0;
    double t = PerCall([&] { found += Physics::OverlapBox(w.scene, {3, 0, 0}, vec3(0.6f), results); }, 2000);
    if (found == 0) std::printf("(OverlapBox found nothing)\n");
    return t;
}

double SphereCastQuery(int n) {
    World w;
    AddStatics(w.scene, n);
    w.engine.Step(kFrame);
    int hits = 0;
    double t = PerCall(
        [&] {
            RaycastHit hit;
            hits += Physics::SphereCast(w.scene, {3, 5, 0}, 0.2f, {0, -1, 0}, hit, 10.0f);
        },
        2000);
    if (hits == 0) std::printf("(SphereCast hit nothing)\n");
    return t;
}

struct Row {
    const char* name;
    double (*measure)(int n);
    double goalGrowth;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<const char*> picks;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--benchmark", 11) != 0) picks.push_back(argv[i]);
    const Row rows[] = {
        {"frame, passive", FramePassive, 12}, {"frame, idle waits", FrameIdleWaits, 12},
        {"teardown", Teardown, 12},           {"destroy half", DestroyHalf, 12},
        {"physics step", PhysicsStep, 12},    {"OverlapBox", OverlapBoxQuery, 2},
        {"SphereCast", SphereCastQuery, 2},
    };
    std::printf("%-18s %12s %12s %12s %9s %6s\n", "cost (us)", "N=100", "N=1000", "N=10000", "growth",
                "goal");
    for (const Row& row : rows) {
        if (!picks.empty() &&
            std::none_of(picks.begin(), picks.end(), [&](const char* p) { return std::strstr(row.name, p); }))
            continue;
        std::array<double, kSizes.size()> us{};
        for (std::size_t i = 0; i < kSizes.size(); ++i) us[i] = row.measure(kSizes[i]) * 1e6;
        double growth = us[2] / us[1];
        std::printf("%-18s %12.3f %12.3f %12.3f %8.1fx %5.0fx %s\n", row.name, us[0], us[1], us[2], growth,
                    row.goalGrowth, growth <= row.goalGrowth ? "ok" : "OVER");
    }
    return 0;
}
