// The game headless through its real main scene. One whole attempt of the starter check point stage
// (reset, scripted drags, start, judged physics to the verdict): CPU milliseconds per attempt, the
// worst attempt, heap allocations per attempt and its speed over real time, with the first attempt after
// the title apart. A steady posing frame (a grip held and moving) and a frame of the judged fall after
// start: microseconds (the Time column) and heap allocations (for the fall, also apart: its steady
// frames, and the frame that reaches the verdict). The frame of a clear, up to its draw, and the writes
// it leaves for after the draw. The attempt's time includes the durable settings write of its clear (a
// committed SQLite transaction in the temporary folder); TMPDIR=/dev/shm leaves that write's disk wait
// out and shows the game's own cost.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "bench/support/AllocationCounter.h"
#include "game/flow/IrisFailed.h"
#include "game/flow/IrisFinish.h"
#include "platform/analytics/Analytics.h"
#include "platform/app/Engine.h"
#include "platform/app/HeadlessBackend.h"
#include "platform/audio/AudioDevice.h"
#include "platform/render/Screen.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Time.h"
#include "tests/e2e/GameDriver.h"
#include "tests/e2e/StarterPoses.h"

namespace {

using namespace platform;
using game::testing::GameDriver;

struct Game {
    std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("limber-bench-game-" + std::to_string(getpid()));
    HeadlessBackend backend;
    Engine engine{backend};
    Scene& scene = engine.CreateScene("Main");
    GameDriver driver{engine, backend, scene};
    int verdicts = 0;

    Game() {
        std::filesystem::remove_all(dataDir);
        AudioDevice::UseSilent("benchmark");  // a real device would add its own cost and noise
        SettingsStore::SetDataDir(dataDir.string());
        Screen::width = 540;
        Screen::height = 960;
        (void)SettingsStore::Shared().SetInt("StageNum", 1);
        if (auto loaded = driver.Load(); !loaded) {
            std::fprintf(stderr, "bench_game: %s\n", loaded.ErrorMessage().c_str());
            std::exit(1);
        }
        driver.Run(GameDriver::logoSeconds + 0.3f);
        driver.TheWorld().onClear += [this] { ++verdicts; };
        driver.TheWorld().onFail += [this] { ++verdicts; };
    }
    ~Game() {
        SettingsStore::CloseShared();
        SettingsStore::SetDataDir("");
        std::filesystem::remove_all(dataDir);
    }
    // Stage 1 loaded afresh, posed with its starter pose and started; returns the verdict count before.
    int StartStageOne() {
        (void)SettingsStore::Shared().SetInt("StageNum", 1);
        // As the overlay's next control does: the player goes on from the last verdict.
        driver.mainScene->irisFinish->Hide();
        driver.mainScene->irisFailed->Hide();
        driver.mainScene->Restart();
        driver.Run(0.2f);
        if (!game::testing::PoseStarterCheckPointStage(driver))
            Fail("the starter pose's drag could not be done");
        if (!driver.Tap("StartButton")) Fail("no start button to tap");
        return verdicts;
    }
    // One attempt from a fresh load of stage 1 to its verdict; returns the game seconds it took.
    double Attempt() {
        double start = Time::time;
        int before = StartStageOne();
        for (int i = 0; i < 600 && verdicts == before; ++i) driver.Step();
        if (verdicts == before) Fail("the attempt reached no verdict");
        return Time::time - start;
    }
    [[noreturn]] static void Fail(const char* why) {
        std::fprintf(stderr, "bench_game: %s\n", why);
        std::exit(1);
    }
};

// This thread's CPU seconds: a round preempted by another program's work is not charged for the wait.
double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void BM_CheckPointAttempt(benchmark::State& state) {
    Game game;
    // The first attempt after the title grows what later ones reuse; it is shown apart.
    long long firstAllocations = bench::AllocationCount();
    double firstBegin = ThreadCpuSeconds();
    game.Attempt();
    state.counters["first_ms"] = 1000 * (ThreadCpuSeconds() - firstBegin);
    state.counters["first_allocs"] = double(bench::AllocationCount() - firstAllocations);
    double gameSeconds = 0;
    double cpuSeconds = 0;
    double worstSeconds = 0;
    long long allocations = 0;
    for (auto _ : state) {
        long long allocationsBefore = bench::AllocationCount();
        double begin = ThreadCpuSeconds();
        gameSeconds += game.Attempt();
        double spent = ThreadCpuSeconds() - begin;
        allocations += bench::AllocationCount() - allocationsBefore;
        cpuSeconds += spent;
        worstSeconds = std::max(worstSeconds, spent);
    }
    double attempts = double(state.iterations());
    state.counters["ms_per_attempt"] = 1000 * cpuSeconds / attempts;
    state.counters["worst_ms"] = 1000 * worstSeconds;
    state.counters["allocs_per_attempt"] = double(allocations) / attempts;
    state.counters["times_real_time"] = gameSeconds / cpuSeconds;
    state.counters["game_s_per_attempt"] = gameSeconds / attempts;
}
BENCHMARK(BM_CheckPointAttempt)->Unit(benchmark::kMillisecond)->Iterations(20);

// The frame in which the clear lands, cut where a window shows it: its work up to the draw (the
// iteration's time), and the work left for after the draw (`after_draw_ms`: the clear's committed store
// write and analytics line, on the temporary folder's disk; run without TMPDIR=/dev/shm to see their
// wait). Wall time, as a sync waits without using the CPU. `frame_ms` is a frame of the same attempt's
// fall up to its draw, for scale.
void BM_ClearFrame(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Game game;
    GameDriver& d = game.driver;
    Clock::time_point drawn{};
    game.engine.endOfFrameHook = [&] { drawn = Clock::now(); };
    double afterDraw = 0, fall = 0;
    long long fallFrames = 0;
    for (auto _ : state) {
        game.StartStageOne();
        for (int before = game.verdicts, i = 0;; ++i) {
            if (i == 600) Game::Fail("the attempt reached no verdict");
            Clock::time_point begin = Clock::now();
            d.Step();
            Clock::time_point end = Clock::now();
            double untilDrawn = std::chrono::duration<double>(drawn - begin).count();
            if (game.verdicts == before) {
                fall += untilDrawn;
                ++fallFrames;
                continue;
            }
            state.SetIterationTime(untilDrawn);
            afterDraw += std::chrono::duration<double>(end - drawn).count();
            break;
        }
    }
    game.engine.endOfFrameHook = nullptr;
    state.counters["after_draw_ms"] = 1000 * afterDraw / double(state.iterations());
    state.counters["frame_ms"] = 1000 * fall / double(std::max(fallFrames, 1LL));
}
BENCHMARK(BM_ClearFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_PosingFrame(benchmark::State& state) {
    Game game;
    GameDriver& d = game.driver;
    // A grip held and circling: IK, handles and cameras all work every frame.
    game::IKHandleUI* grip = d.Grip(game::BodyPart::HandRight);
    if (!grip) {
        state.SkipWithError("no HandRight grip");
        return;
    }
    vec2 centre = d.ToScreen(grip->GetNode().Position());
    d.Press(centre);
    float angle = 0;
    auto move = [&] {
        angle += 0.05f;
        d.Move(centre + vec2(std::cos(angle), std::sin(angle)) * 30.0f);
    };
    for (int i = 0; i < 120; ++i) move();  // buffers grown, routines pooled
    long long allocations = bench::AllocationCount();
    for (auto _ : state) move();
    state.counters["allocs_per_frame"] =
        double(bench::AllocationCount() - allocations) / double(state.iterations());
}
BENCHMARK(BM_PosingFrame)->Unit(benchmark::kMicrosecond);

void BM_PhysicsFrame(benchmark::State& state) {
    Game game;
    GameDriver& d = game.driver;
    // A frame of the judged fall after start; a new attempt (not timed) whenever one reaches its verdict.
    int before = game.verdicts;
    auto start = [&] {
        before = game.StartStageOne();
    };
    start();
    for (int i = 0; i < 30; ++i) d.Step();  // buffers grown, routines pooled
    long long allocations = bench::AllocationCount(), restartAllocations = 0, verdictAllocations = 0;
    long long verdictFrames = 0;
    for (auto _ : state) {
        long long frameStart = bench::AllocationCount();
        d.Step();
        if (game.verdicts != before) {
            state.PauseTiming();
            verdictAllocations += bench::AllocationCount() - frameStart;
            ++verdictFrames;
            long long at = bench::AllocationCount();
            start();
            restartAllocations += bench::AllocationCount() - at;
            state.ResumeTiming();
        }
    }
    long long frameAllocations = bench::AllocationCount() - allocations - restartAllocations;
    state.counters["allocs_per_frame"] = double(frameAllocations) / double(state.iterations());
    // The frame that reaches the verdict does the clear's work (analytics line, settings write, the win
    // screen's activation); the others are the fall itself.
    state.counters["allocs_per_steady_frame"] =
        double(frameAllocations - verdictAllocations) / double(state.iterations() - verdictFrames);
    state.counters["allocs_per_verdict_frame"] =
        verdictFrames ? double(verdictAllocations) / double(verdictFrames) : 0.0;
}
BENCHMARK(BM_PhysicsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
