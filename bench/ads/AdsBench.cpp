// House ads: reading a 1,000-entry list (goal: 2 ms or less), with the installed-apps lookup answered
// from memory and, separately, by this machine's own lookup; and a headless frame with a house-ad widget
// playing its clip (goal: 0.5 ms or less on the main thread, no allocation in steady frames), paced at 60
// frames a second of wall time so the decoder runs as it would in play.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "bench/support/AllocationCounter.h"
#include "platform/app/Engine.h"
#include "platform/app/HeadlessBackend.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Instantiate.h"
#include "platform/cache/CacheFile.h"
#include "platform/store/SettingsStore.h"
#include "platform/system/PhoneServices.h"
#include "platform/video/VideoPlayer.h"
#include "standard/ads/HouseAdList.h"
#include "standard/ads/HouseAdManager.h"
#include "standard/ads/HouseAdNative.h"

namespace {

using standard::HouseAdList;

constexpr int kEntries = 1000;
constexpr std::string_view kPrefix = "https://store.example.com/apps/details?id=";

// Both sections, half the ids short, a link on every third entry, CR LF line ends.
std::string MakeList() {
    std::string text = "folder\thttps://ads.example.com/videos\r\nlabel\tandroid\tlink\tios\tios link\tvideo\tname\tcontents\r\n";
    for (int i = 0; i < kEntries; ++i) {
        if (i == kEntries / 10) text += "normal\t\t\t\t\t\t\t\r\n";
        std::string n = std::to_string(i);
        text += "entry " + n + "\t" + (i % 2 ? "game" + n : "com.maker.game" + n) + "\t" +
                (i % 3 ? "" : "https://store.example.com/apps/details?id=x" + n) + "\tid" + n +
                "\thttps://apps.example.com/id" + n + "\tclip" + n + ".mp4\tGame number " + n +
                "\tA short description of game " + n + "\r\n";
    }
    return text;
}

void BM_ParseHouseAdList(benchmark::State& state) {
    const std::string text = MakeList();
    std::set<std::string, std::less<>> installed = {"com.maker.game10", "com.quillbrook.game11"};
    HouseAdList::InstalledCheck check = [&](std::string_view id) { return installed.contains(id); };
    long long before = bench::AllocationCount();
    for (auto _ : state) {
        HouseAdList list = HouseAdList::Parse(text, kPrefix, check);
        benchmark::DoNotOptimize(list);
    }
    state.counters["entries"] = kEntries;
    state.counters["allocs_per_parse"] = double(bench::AllocationCount() - before) / double(state.iterations());
}
BENCHMARK(BM_ParseHouseAdList)->Unit(benchmark::kMillisecond);

void BM_ParseHouseAdListWithDesktopLookup(benchmark::State& state) {
    const std::string text = MakeList();
    HouseAdList::InstalledCheck check = [](std::string_view id) {
        return platform::PhoneServices::Current().IsPackageInstalled(id);
    };
    for (auto _ : state) {
        HouseAdList list = HouseAdList::Parse(text, kPrefix, check);
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(BM_ParseHouseAdListWithDesktopLookup)->Unit(benchmark::kMillisecond);

void BM_HouseAdWidgetFrame(benchmark::State& state) {
    namespace fs = std::filesystem;
    using Clock = std::chrono::steady_clock;
    // A fresh data and cache folder; the clip is in the cache already, so no frame touches the network.
    fs::path work = fs::temp_directory_path() / ("limber-bench-ads-" + std::to_string(::getpid()));
    fs::create_directories(work / "cache" / "limber");
    setenv("XDG_CACHE_HOME", (work / "cache").c_str(), 1);
    platform::SettingsStore::SetDataDir((work / "data").string());
    fs::copy_file(platform::AssetDatabase::Root() / "house-ads" / "videos" / "clip01.mp4",
                  platform::CacheFile::PathInCache("clip01.mp4"), fs::copy_options::overwrite_existing);

    platform::HeadlessBackend backend;
    platform::Engine engine(backend);
    platform::Scene& scene = engine.CreateScene("Bench");
    scene.CreateNode("HouseAdManager").AddComponent<standard::HouseAdManager>();
    standard::HouseAdManager::ParseNativeData(
        "folder\thttp://127.0.0.1:9/videos\nheadings\nboost\tpuzzle2\t\t\t\tclip01.mp4\tPuzzle Two\tAbout\n");
    standard::HouseAdManager::LoadedNativeData = true;
    auto made = platform::AssetDatabase::LoadTemplate("ads/HouseAdNative");
    if (!made) {
        state.SkipWithError(made.ErrorMessage().c_str());
        return;
    }
    auto* widget = platform::Instantiate(*made.Value(), scene).GetComponent<standard::HouseAdNative>();
    widget->Init();
    const auto frame = std::chrono::microseconds(16667);
    for (int i = 0; i < 600 && !(widget->video->isPrepared() && !widget->loadingImage->ActiveSelf()); ++i) {
        engine.Step(1.0f / 60);
        std::this_thread::sleep_for(frame);
    }
    if (!widget->video->isPrepared()) {
        state.SkipWithError("the clip did not start");
        return;
    }
    for (int i = 0; i < 60; ++i) {  // past the first loop of the clip: buffers grown
        engine.Step(1.0f / 60);
        std::this_thread::sleep_for(frame);
    }
    long long allocations = 0, frames = 0;
    double worst = 0;
    for (auto _ : state) {
        long long before = bench::AllocationCount();
        auto start = Clock::now();
        engine.Step(1.0f / 60);
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        allocations += bench::AllocationCount() - before;
        ++frames;
        worst = std::max(worst, seconds);
        state.SetIterationTime(seconds);
        std::this_thread::sleep_until(start + frame);
    }
    state.counters["allocs_per_frame"] = double(allocations) / double(frames);
    state.counters["worst_ms"] = worst * 1e3;
    state.counters["playing"] = widget->video->isPlaying() ? 1 : 0;
    standard::HouseAdManager::ResetRunState();
    std::error_code ec;
    fs::remove_all(work, ec);
}
BENCHMARK(BM_HouseAdWidgetFrame)->UseManualTime()->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
