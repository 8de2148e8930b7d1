// House ads: reading a 1,000-entry list (goal: 2 ms or less), with the installed-apps lookup answered
// from memory and, separately, by this machine's own lookup.
#include <benchmark/benchmark.h>

#include <set>
#include <string>

#include "bench/support/AllocationCounter.h"
#include "platform/system/PhoneServices.h"
#include "standard/ads/HouseAdList.h"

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

}  // namespace

BENCHMARK_MAIN();
