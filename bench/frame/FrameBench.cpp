// A headless frame with 1,000 behaviours that each update and keep one routine waiting a frame.
// Prints the cost per frame, the cost per routine resume, and heap allocations per steady frame.
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "platform/app/Engine.h"
#include "platform/app/HeadlessBackend.h"
#include "platform/scene/Behaviour.h"
#include "platform/time/Time.h"

namespace {

using namespace platform;

constexpr int kBehaviours = 1000;

struct Ticker : Behaviour {
    float accumulated = 0;
    long long resumes = 0;
    void Start() override { StartRoutine(Tick()); }
    void Update() override { accumulated += Time::deltaTime; }
    Routine Tick() {
        for (;;) {
            co_await NextFrame{};
            ++resumes;
        }
    }
};

struct Fixture {
    HeadlessBackend backend;
    Engine engine{backend};
    Scene& scene = engine.CreateScene("Bench");
    std::vector<Ticker*> tickers;
    Fixture() {
        for (int i = 0; i < kBehaviours; ++i)
            tickers.push_back(&scene.CreateNode("Ticker").AddComponent<Ticker>());
        for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60.0f);  // past every Start, buffers grown
    }
};

void BM_FrameUpdateOnly(benchmark::State& state) {
    // Baseline: the same 1,000 updates with no routine, to isolate the resume cost.
    HeadlessBackend backend;
    Engine engine(backend);
    Scene& scene = engine.CreateScene("Bench");
    struct Plain : Behaviour {
        float accumulated = 0;
        void Update() override { accumulated += Time::deltaTime; }
    };
    for (int i = 0; i < kBehaviours; ++i) scene.CreateNode("Plain").AddComponent<Plain>();
    for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60.0f);
    for (auto _ : state) engine.Step(1.0f / 60.0f);
    state.counters["ns_per_frame"] = benchmark::Counter(
        double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameUpdateOnly)->Unit(benchmark::kMicrosecond);

void BM_FrameWithRoutines(benchmark::State& state) {
    Fixture f;
    long long before = bench::AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
        f.engine.Step(1.0f / 60.0f);
        ++frames;
    }
    long long allocs = bench::AllocationCount() - before;
    state.counters["allocs_per_frame"] = double(allocs) / double(frames);
    state.counters["resumes_per_frame"] = double(kBehaviours);
    state.counters["ns_per_resume"] = benchmark::Counter(
        double(state.iterations()) * kBehaviours, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithRoutines)->Unit(benchmark::kMicrosecond);

void BM_StartAndFinishRoutine(benchmark::State& state) {
    // Starting routines in steady play: frames come from the pool, not the heap.
    Fixture f;
    struct Once {
        static Routine Run() { co_return; }
    };
    Ticker& owner = *f.tickers.front();
    for (int i = 0; i < 100; ++i) owner.StartRoutine(Once::Run());
    long long before = bench::AllocationCount();
    for (auto _ : state) benchmark::DoNotOptimize(owner.StartRoutine(Once::Run()));
    state.counters["allocs_per_start"] =
        double(bench::AllocationCount() - before) / double(state.iterations());
}
BENCHMARK(BM_StartAndFinishRoutine);

}  // namespace

BENCHMARK_MAIN();
