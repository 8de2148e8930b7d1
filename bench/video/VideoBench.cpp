// A playing video's cost to the main thread: whole headless frames (engine.Step) of a scene holding one
// looping clip on a raw image, paced at 60 Hz so the decoder works as it would in play (Time:
// microseconds per frame), with the heap allocations of steady frames and the decoder thread's share of
// one core over the run. Drawing is not included (headless: the texture's upload happens when drawn).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "platform/app/Engine.h"
#include "platform/app/HeadlessBackend.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/scene/Node.h"
#include "platform/ui/RawImage.h"
#include "platform/video/VideoPlayer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameSeconds = 1.0 / 60;

void Play(benchmark::State& state, const char* clip) {
    platform::HeadlessBackend backend;
    platform::Engine engine{backend};
    platform::Scene& scene = engine.CreateScene("Bench");
    platform::Node& node = scene.CreateNode("Video");
    node.AddComponent<platform::RawImage>();
    auto& player = node.AddComponent<platform::VideoPlayer>();
    player.SetUrl((platform::AssetDatabase::Root() / "video" / clip).string());
    player.Play();
    for (int i = 0; i < 10000 && !player.isPrepared(); ++i) {
        engine.Step(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!player.isPrepared()) return state.SkipWithError("the clip did not prepare");
    for (int i = 0; i < 30; ++i) engine.Step(float(kFrameSeconds));  // warm up, queue filled

    std::vector<double> times;
    times.reserve(std::size_t(state.max_iterations));
    long long frames = 0, allocations = 0;
    double cpuBefore = player.DecoderCpuSeconds();
    auto wallBefore = Clock::now();
    auto next = Clock::now();
    for (auto _ : state) {
        long long before = bench::AllocationCount();
        auto start = Clock::now();
        engine.Step(float(kFrameSeconds));
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        allocations += bench::AllocationCount() - before;
        times.push_back(seconds);
        ++frames;
        state.SetIterationTime(seconds);
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
    }
    double wall = std::chrono::duration<double>(Clock::now() - wallBefore).count();
    std::sort(times.begin(), times.end());
    auto at = [&](double q) {
        return times.empty() ? 0 : 1e6 * times[std::size_t(q * double(times.size() - 1))];
    };
    state.counters["p50_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["worst_us"] = at(1);
    state.counters["allocs_per_frame"] = double(allocations) / double(std::max<long long>(frames, 1));
    state.counters["decoder_core_share"] = (player.DecoderCpuSeconds() - cpuBefore) / wall;
    state.counters["clip_seconds_played"] = player.time();
}

void BM_VideoFrame320x180(benchmark::State& state) {
    Play(state, "promo-320x180.mp4");
}
void BM_VideoFrame640x360(benchmark::State& state) {
    Play(state, "promo-640x360.mp4");
}
// 400 frames: past the three-second clip's loop.
BENCHMARK(BM_VideoFrame320x180)->UseManualTime()->Iterations(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VideoFrame640x360)->UseManualTime()->Iterations(400)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
