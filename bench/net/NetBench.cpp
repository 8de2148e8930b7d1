// The engine's web client stepped once per frame while a 1 MB download runs from the loopback server:
// the cost of one frame's step (Time: microseconds per frame) and the heap allocations of steady frames
// (after the first few, which open the connection and take the headers), counting libcurl's own.
// "Paced" drips the body at about 1 MB/s, a phone's download speed, one 60 Hz frame apart; "Burst"
// serves it as fast as the loopback allows, so a frame may take a large part of the body at once.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "platform/net/WebClient.h"
#include "platform/net/WebRequest.h"
#include "tools/web-fixture/WebFixture.h"

namespace {

using Clock = std::chrono::steady_clock;

void* CountedMalloc(std::size_t size) {
    bench::CountAllocation();
    return std::malloc(size);
}
void* CountedRealloc(void* p, std::size_t size) {
    bench::CountAllocation();
    return std::realloc(p, size);
}
char* CountedStrdup(const char* s) {
    bench::CountAllocation();
    return ::strdup(s);
}
void* CountedCalloc(std::size_t n, std::size_t size) {
    bench::CountAllocation();
    return std::calloc(n, size);
}

// Before any client exists, so every allocation libcurl makes is counted.
const bool curlCounted = [] {
    return curl_global_init_mem(CURL_GLOBAL_DEFAULT, &CountedMalloc, &std::free, &CountedRealloc,
                                &CountedStrdup, &CountedCalloc) == CURLE_OK;
}();

constexpr std::size_t kBodyBytes = 1 << 20;
constexpr int kSetupFrames = 3;  // connect, request, headers

void Download(benchmark::State& state, bool paced) {
    tools::WebFixture server;
    server.Start();
    server.SetBody("/body.bin", std::string(kBodyBytes, 'b'));
    if (paced) {
        server.SetFault("/body.bin", tools::WebFault::Drip);
        server.SetDrip(16, 16 * 1024);  // 16 KB every 16 ms
    }
    platform::WebClient client;
    double steadySeconds = 0;
    std::vector<double> steadyTimes;
    steadyTimes.reserve(100000);
    long long steadyFrames = 0, steadyAllocations = 0, frames = 0;
    for (auto _ : state) {
        platform::WebRequest request(server.Url("/body.bin"), platform::WebRequestLimits::Image());
        request.Send(client);
        double iterationSeconds = 0;
        long long iterationFrames = 0;
        for (int frame = 0; !request.IsDone(); ++frame) {
            long long allocations = bench::AllocationCount();
            auto start = Clock::now();
            client.Poll();
            double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            iterationSeconds += seconds;
            ++iterationFrames;
            if (frame >= kSetupFrames && !request.IsDone()) {
                steadySeconds += seconds;
                if (steadyTimes.size() < steadyTimes.capacity()) steadyTimes.push_back(seconds);
                steadyAllocations += bench::AllocationCount() - allocations;
                ++steadyFrames;
            }
            // The rest of a frame, spent elsewhere.
            if (paced)
                std::this_thread::sleep_for(std::chrono::microseconds(16667));
            else
                client.WaitForActivity(1);
        }
        if (!request.Succeeded() || request.Bytes().size() != kBodyBytes)
            state.SkipWithError("download failed");
        frames += iterationFrames;
        state.SetIterationTime(iterationSeconds / double(std::max<long long>(iterationFrames, 1)));
    }
    state.counters["frames_per_download"] = double(frames) / double(state.iterations());
    state.counters["steady_us_per_frame"] = steadyFrames ? 1e6 * steadySeconds / double(steadyFrames) : 0;
    std::sort(steadyTimes.begin(), steadyTimes.end());
    auto at = [&](double q) {
        return steadyTimes.empty() ? 0 : 1e6 * steadyTimes[std::size_t(q * double(steadyTimes.size() - 1))];
    };
    state.counters["p50_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["worst_us"] = at(1);
    state.counters["allocs_per_steady_frame"] =
        steadyFrames ? double(steadyAllocations) / double(steadyFrames) : 0;
}

void BM_NetFramePaced(benchmark::State& state) {
    Download(state, true);
}
void BM_NetFrameBurst(benchmark::State& state) {
    Download(state, false);
}
BENCHMARK(BM_NetFramePaced)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NetFrameBurst)->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
