// The game as a player sees it on a machine without a GPU: the main scene in a visible window on a
// private Xvfb display (Mesa's software renderer, like any desktop without a GPU driver), frames paced
// to the project's frame rate as the game paces them. For each window size, a posing phase (a grip
// held and circling) and a physics phase (stage 1 started with the starter pose, to its verdict), each
// printed as frames a second and the process's CPU milliseconds per frame (the renderer's threads
// included: on a software renderer they are most of it).
//
//   bench_window [--msaa N|auto] [--frames N] [--window WxH]...
//
// `--msaa` as for limber (default: the project's window block); `--frames`: frames timed per phase
// (default 240); `--window`: the sizes to run (default 540x960 and 1080x1920).
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/play/ScriptedBackend.h"
#include "platform/app/Engine.h"
#include "platform/app/HeadlessBackend.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ProjectSettings.h"
#include "platform/render/Screen.h"
#include "platform/store/SettingsStore.h"
#include "platform/window/SdlBackend.h"
#include "tests/e2e/GameDriver.h"
#include "tests/e2e/StarterPoses.h"
#include "tests/platform/render/XvfbDisplay.h"

namespace {

using namespace platform;
using game::testing::GameDriver;

// Large enough that a 1080 x 1920 window fits whole (the window is shrunk to 90 % of a shorter display).
constexpr int kDisplayWidth = 1440, kDisplayHeight = 2560;

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct Options {
    std::optional<int> msaa;
    bool msaaGiven = false;
    int frames = 240;
    std::vector<std::pair<int, int>> windows;
};

bool ParseInt(std::string_view text, int& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

std::optional<Options> Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg.starts_with("--benchmark")) continue;  // bench/run hands every benchmark its options
        if (i + 1 >= argc) return std::nullopt;
        std::string_view value = argv[++i];
        if (arg == "--msaa") {
            int samples = 0;
            if (value != "auto" && (!ParseInt(value, samples) || samples < 0 || samples > 16))
                return std::nullopt;
            o.msaa = value == "auto" ? std::nullopt : std::optional<int>(samples);
            o.msaaGiven = true;
        } else if (arg == "--frames") {
            if (!ParseInt(value, o.frames) || o.frames < 1) return std::nullopt;
        } else if (arg == "--window") {
            auto x = value.find('x');
            int w = 0, h = 0;
            if (x == std::string_view::npos || !ParseInt(value.substr(0, x), w) ||
                !ParseInt(value.substr(x + 1), h) || w < 1 || h < 1)
                return std::nullopt;
            o.windows.emplace_back(w, h);
        } else {
            return std::nullopt;
        }
    }
    if (o.windows.empty()) o.windows = {{540, 960}, {1080, 1920}};
    return o;
}

// One window, one engine and the main scene, driven through the window's own frame pacing.
class WindowedGame {
public:
    WindowedGame(std::unique_ptr<SdlBackend> window)
        : sdl(std::move(window)),
          scripted(*sdl),
          engine(scripted),
          scene(engine.CreateScene("Main")),
          driver(engine, unused, scene) {}

    bool Load() {
        if (auto loaded = driver.Load(); !loaded) {
            std::fprintf(stderr, "bench_window: %s\n", loaded.ErrorMessage().c_str());
            return false;
        }
        Frames(int((GameDriver::logoSeconds + 0.5f) * 60));
        return true;
    }
    /// One frame as the game's loop runs it: the rest of the frame budget waited out, then the step.
    void Frame() { engine.Step(scripted.NextFrameSeconds()); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Press(vec2 at) {
        scripted.QueuePointer(at, true);
        Frame();
    }
    void Move(vec2 at) {
        scripted.QueuePointerMove(at);
        Frame();
    }
    void Release(vec2 at) {
        scripted.QueuePointer(at, false);
        Frame();
    }
    bool Tap(std::string_view name) {
        Node* node = driver.FindActive(name);
        auto* rect = node ? node->GetComponent<RectTransform>() : nullptr;
        if (!rect) return false;
        auto corners = rect->GetWorldCorners();
        vec2 centre = vec2((corners[0] + corners[2]) * 0.5f);
        Press(centre);
        Release(centre);
        return true;
    }

    std::unique_ptr<SdlBackend> sdl;
    game::ScriptedBackend scripted;
    HeadlessBackend unused;  // the driver's own pointer queue, not used here: the window's is
    Engine engine;
    Scene& scene;
    GameDriver driver;
};

struct Figures {
    int frames = 0;
    double wallSeconds = 0, cpuSeconds = 0;
};

template <class F>
Figures Time(int frames, F&& frame) {
    auto wall0 = std::chrono::steady_clock::now();
    double cpu0 = CpuSeconds();
    Figures f;
    for (; f.frames < frames && frame(); ++f.frames) {
    }
    f.cpuSeconds = CpuSeconds() - cpu0;
    f.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    return f;
}

void Print(const char* phase, const Figures& f) {
    if (f.frames == 0) {
        std::printf("  %-8s no frames\n", phase);
        return;
    }
    std::printf("  %-8s %6.1f fps  %7.2f ms CPU per frame  (%d frames, %.2f s)\n", phase,
                f.frames / f.wallSeconds, 1000 * f.cpuSeconds / f.frames, f.frames, f.wallSeconds);
}

bool RunSize(const Options& o, int width, int height, const std::filesystem::path& dataDir) {
    std::filesystem::remove_all(dataDir);
    SettingsStore::SetDataDir(dataDir.string());
    (void)SettingsStore::Shared().SetInt("StageNum", 1);
    SdlBackend::Options window;
    window.width = width;
    window.height = height;
    if (const ProjectSettings* project = AssetDatabase::Project()) {
        window.multisampling = project->windowMultisampling;
        Screen::targetFrameRate = project->targetFrameRate;
    }
    if (o.msaaGiven) window.multisampling = o.msaa;
    auto made = SdlBackend::Create(window);
    if (!made) {
        std::fprintf(stderr, "bench_window: %s\n", made.ErrorMessage().c_str());
        return false;
    }
    auto game = std::make_unique<WindowedGame>(std::move(made).Value());
    std::printf("%dx%d window: drawable %dx%d, %d samples, %s\n", width, height, Screen::width,
                Screen::height, game->sdl->Window().Samples(), game->sdl->Window().Renderer().c_str());
    if (!game->Load()) return false;

    // Posing: the right hand's grip held and circling, so IK, grips and cameras work every frame.
    game::IKHandleUI* grip = game->driver.Grip(game::BodyPart::HandRight);
    if (!grip) {
        std::fprintf(stderr, "bench_window: no HandRight grip\n");
        return false;
    }
    vec2 centre = game->driver.ToScreen(grip->GetNode().Position());
    float radius = 0.03f * float(Screen::height);
    game->Press(centre);
    float angle = 0;
    Figures posing = Time(o.frames, [&] {
        angle += 0.05f;
        game->Move(centre + vec2(std::cos(angle), std::sin(angle)) * radius);
        return true;
    });
    game->Release(centre);
    Print("posing", posing);

    // Physics: the starter pose, start, and the judged fall to the verdict.
    game->driver.mainScene->Restart();
    game->Frames(12);
    game::World& world = game->driver.TheWorld();
    bool verdict = false;
    world.onClear += [&] { verdict = true; };
    world.onFail += [&] { verdict = true; };
    game::ActorNew& player = game->driver.Player();
    game::IKControl* foot = player.GetControl(game::BodyPart::FootLeft);
    if (!foot || !foot->handleUI || !foot->handle) {
        std::fprintf(stderr, "bench_window: no FootLeft grip\n");
        return false;
    }
    // The starter drag, through the window's pointer (as GameDriver::Drag does headless).
    vec2 start = game->driver.ToScreen(foot->handleUI->GetNode().Position());
    vec3 grab = foot->handle->Position() - game->driver.ToWorld(start);
    vec2 end = game->driver.ToScreen(vec3(0.3f - grab.x, 0.15f - grab.y, 0));
    game->Press(start);
    for (int i = 1; i <= 18; ++i) game->Move(start + (end - start) * (float(i) / 18.0f));
    game->Release(end);
    if (!game->Tap("StartButton")) {
        std::fprintf(stderr, "bench_window: no start button to tap\n");
        return false;
    }
    Figures physics = Time(o.frames, [&] {
        if (verdict) return false;
        game->Frame();
        return true;
    });
    Print("physics", physics);
    game.reset();
    SettingsStore::CloseShared();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<Options> options = Parse(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: bench_window [--msaa N|auto] [--frames N] [--window WxH]...\n");
        return 2;
    }
    limber::testing::XvfbDisplay display(kDisplayWidth, kDisplayHeight);
    if (!display.Ok()) {
        std::printf("bench_window: skipped: %s\n", display.Reason().c_str());
        return 0;
    }
    setenv("DISPLAY", display.Name().c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // no sound device to wait on; sounds keep their timing
    std::printf("Xvfb %dx%d, frames paced as the project asks\n", kDisplayWidth, kDisplayHeight);
    auto dataDir =
        std::filesystem::temp_directory_path() / ("limber-bench-window-" + std::to_string(getpid()));
    bool ok = true;
    for (auto [w, h] : options->windows) ok = RunSize(*options, w, h, dataDir) && ok;
    SettingsStore::SetDataDir("");
    std::filesystem::remove_all(dataDir);
    return ok ? 0 : 1;
}
