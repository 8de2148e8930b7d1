// web-fixture FOLDER [--port N]: serves FOLDER on http://127.0.0.1 (a free port unless given) until
// interrupted (SIGINT or SIGTERM), and prints the address it serves as its first line.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/web-fixture/WebFixture.h"

namespace {
volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) {
    stopRequested = 1;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::string_view(argv[1]).starts_with("-")) {
        std::fprintf(stderr, "usage: web-fixture FOLDER [--port N]\n");
        return 2;
    }
    int port = 0;
    for (int i = 2; i + 1 < argc; ++i)
        if (std::string_view(argv[i]) == "--port") port = std::atoi(argv[i + 1]);
    tools::WebFixture fixture(argv[1]);
    if (fixture.Start(port) == 0) {
        std::fprintf(stderr, "web-fixture: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::printf("%s\n", fixture.Url("/").c_str());
    std::fflush(stdout);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!stopRequested) ::pause();
    fixture.Stop();
    return 0;
}
