// 1,000 nodes, each playing a looping clip with a position track (three curves) and a colour track (four
// curves) on its MeshRenderer, stepped headless. Prints the cost per node per frame and the heap
// allocations per steady frame (the goal is 0), for the whole frame and for sampling alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/ClipBinding.h"
#include "platform/app/Engine.h"
#include "platform/app/HeadlessBackend.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Node.h"

namespace {

using namespace platform;

constexpr int kNodes = 1000;

constexpr const char* kClip = R"({
    "length": 2, "wrap": "Loop",
    "tracks": [
        { "property": "position", "curves": {
            "x": [[0, 0], [0.5, 1], [1, 0], [1.5, -1], [2, 0]],
            "y": "easeInOut",
            "z": [[0, 0, 0, 1], [2, 2, 1, 0]] } },
        { "property": "MeshRenderer.color", "curves": {
            "r": "linear", "g": [[0, 1], [1, 0.2], [2, 1]], "b": [[0, 0.5], [2, 0.5]], "a": "easeInOut" } }
    ] })";

struct Fixture {
    HeadlessBackend backend;
    Engine engine{backend};
    Scene& scene = engine.CreateScene("Bench");
    std::shared_ptr<AnimationClip> clip;
    std::vector<Animation*> animations;

    Fixture() {
        clip = AnimationClip::Parse("bench.clip", "Wave", kClip).Value();
        for (int i = 0; i < kNodes; ++i) {
            Node& node = scene.CreateNode("Node" + std::to_string(i));
            node.SetActive(false);
            node.AddComponent<MeshRenderer>();
            auto& animation = node.AddComponent<Animation>();
            animation.clip = clip;
            node.SetActive(true);
            // Spread the phases so the nodes do not all sample one time.
            animation.SetTime(float(i % 100) * 0.02f);
            animations.push_back(&animation);
        }
        for (int i = 0; i < 30; ++i) engine.Step(1.0f / 60.0f);
    }
};

void Report(benchmark::State& state, long long allocationsBefore, long long frames) {
    state.counters["allocs_per_frame"] =
        double(bench::AllocationCount() - allocationsBefore) / double(frames ? frames : 1);
    state.counters["per_node"] = benchmark::Counter(
        double(frames) * kNodes, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_AnimFrame(benchmark::State& state) {
    Fixture f;
    long long before = bench::AllocationCount(), frames = 0;
    for (auto _ : state) {
        f.engine.Step(1.0f / 60.0f);
        ++frames;
    }
    Report(state, before, frames);
}
BENCHMARK(BM_AnimFrame)->Unit(benchmark::kMicrosecond);

void BM_AnimSampleOnly(benchmark::State& state) {
    // The tracks' writes alone, without the engine's frame around them.
    Fixture f;
    std::vector<ClipBinding> bindings;
    bindings.reserve(kNodes);
    for (int i = 0; i < kNodes; ++i)
        bindings.push_back(ClipBinding::Bind(f.clip, f.animations[i]->GetNode()).Value());
    long long before = bench::AllocationCount(), frames = 0;
    float t = 0;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        for (int i = 0; i < kNodes; ++i) bindings[i].Sample(f.clip->WrapTime(t + float(i % 100) * 0.02f));
        ++frames;
    }
    Report(state, before, frames);
}
BENCHMARK(BM_AnimSampleOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
