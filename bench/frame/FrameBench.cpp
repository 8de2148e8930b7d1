// A headless frame with 1,000 behaviours that each update and keep one routine waiting a frame.
// Prints the cost per frame, the cost per routine resume, and heap allocations per steady frame.
// BM_ResumeCost isolates the resume: interleaved rounds of a frame with N routine-running behaviours,
// the same frame with N behaviours that only update, and a bare C++20 coroutine loop resuming N
// coroutines; ns_per_resume is (with - without) / N, bare_ns the loop's cost per resume, ratio the two.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <coroutine>
#include <vector>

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

// The least a resume can cost: a coroutine that counts and suspends, resumed from a plain loop.
struct BareTask {
    struct promise_type {
        BareTask get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept {}
    };
    std::coroutine_handle<promise_type> handle;
};

BareTask BareLoop(long long& resumes) {
    for (;;) {
        co_await std::suspend_always{};
        ++resumes;
    }
}

void BM_ResumeCost(benchmark::State& state) {
    const int n = int(state.range(0));
    using Clock = std::chrono::steady_clock;
    struct Plain : Behaviour {
        float accumulated = 0;
        void Update() override { accumulated += Time::deltaTime; }
    };
    // Two engines cannot be current at once; each side gets its own turn in every round.
    HeadlessBackend withBackend, withoutBackend;
    auto with = std::make_unique<Engine>(withBackend);
    Scene& withScene = with->CreateScene("With");
    for (int i = 0; i < n; ++i) withScene.CreateNode("Ticker").AddComponent<Ticker>();
    auto without = std::make_unique<Engine>(withoutBackend);
    Scene& withoutScene = without->CreateScene("Without");
    for (int i = 0; i < n; ++i) withoutScene.CreateNode("Plain").AddComponent<Plain>();
    Time::fixedDeltaTime = 1e6f;  // no physics steps: the frames differ only by the resumes
    for (int i = 0; i < 10; ++i) {
        with->Step(1.0f / 60.0f);
        without->Step(1.0f / 60.0f);
    }
    long long bareResumes = 0;
    std::vector<std::coroutine_handle<BareTask::promise_type>> bare;
    for (int i = 0; i < n; ++i) bare.push_back(BareLoop(bareResumes).handle);

    const int frames = std::max(2, 200000 / n);
    std::vector<double> withNs, withoutNs, bareNs;
    auto time = [&](auto&& work) {
        auto start = Clock::now();
        for (int f = 0; f < frames; ++f) work();
        return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / frames / n;
    };
    for (auto _ : state) {
        withNs.push_back(time([&] { with->Step(1.0f / 60.0f); }));
        withoutNs.push_back(time([&] { without->Step(1.0f / 60.0f); }));
        bareNs.push_back(time([&] {
            for (auto h : bare) h.resume();
        }));
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    double resume = median(withNs) - median(withoutNs);
    double bareResume = median(bareNs);
    state.counters["ns_per_resume"] = resume;
    state.counters["bare_ns"] = bareResume;
    state.counters["ratio"] = resume / bareResume;
    benchmark::DoNotOptimize(bareResumes);
    for (auto h : bare) h.destroy();
}
BENCHMARK(BM_ResumeCost)->Arg(1000)->Arg(100000)->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
