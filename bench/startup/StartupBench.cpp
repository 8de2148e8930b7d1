// How long `limber --headless --frames 1` takes on the game's main scene, over many fresh processes, and
// where one start spends it. Each figure is the median of interleaved rounds (the whole run, the bare
// process, and the phases of a start in a child linked like limber), so load on the machine lands on
// every figure alike rather than on one of them.
//
//   bench_startup [--rounds N] [--limber PATH] [--scene FILE]
//
// --scene times another scene (a path, or one under content/ such as scenes/sandbox.json) in place of the
// main scene.
// --limber times another build of limber beside this one (say, the one before a change) in the same
// rounds. Google Benchmark's --benchmark_* arguments (bench/run passes them) are ignored.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/app/HeadlessBackend.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ContentLoader.h"
#include "platform/audio/AudioDevice.h"
#include "platform/net/CurlLibrary.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/GlLibrary.h"
#include "platform/render/JpegLibrary.h"
#include "platform/render/Screen.h"
#include "platform/sdl/SdlLibrary.h"
#include "platform/store/SettingsStore.h"
#include "platform/video/FfmpegLibraries.h"
#include "platform/window/SdlBackend.h"

extern char** environ;

namespace {

long long NowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1'000'000'000LL + ts.tv_nsec;
}

// Runs `args` with its output to `outFile` ("/dev/null" to drop it); the wall time in ns, or -1.
long long TimedRun(const std::vector<std::string>& args, const char* outFile, char** env = environ) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    long long start = NowNs();
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    long long took = NowNs() - start;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? took : -1;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Min(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::filesystem::path SceneFile(const std::string& name) {
    if (name.empty()) return platform::AssetDatabase::Root() / "scenes" / "main.json";
    std::error_code ec;
    if (std::filesystem::is_regular_file(name, ec)) return std::filesystem::absolute(name);
    return platform::AssetDatabase::Root() / name;
}

// Every library the engine opens on first use (windowing and sound, video, the web, GL, JPEG pictures),
// by name, with whether it is mapped into this process now.
std::vector<std::pair<std::string, bool>> OptionalLibrariesMapped() {
    using platform::SdlLibrary;
    std::vector<std::pair<std::string, bool>> all = {
        {"libSDL2", SdlLibrary::IsOpen(SdlLibrary::Part::Core)},
        {"libSDL2_mixer", SdlLibrary::IsOpen(SdlLibrary::Part::Mixer)}};
    std::vector<platform::LazyLibrary*> lazy = {&platform::CurlLibrary(), &platform::GlLibrary(),
                                                &platform::JpegLibrary()};
    for (platform::LazyLibrary* library : platform::FfmpegLibraries()) lazy.push_back(library);
    for (platform::LazyLibrary* library : lazy) all.emplace_back(library->Soname(), library->IsMapped());
    return all;
}

// The child: one start of the engine on the scene, in limber's order, each phase timed. Prints
// "phase milliseconds" lines. Windowed, the window is hidden (it lends its context all the same) and
// frames are not paced, so the frames time drawing alone.
int Phases(long long spawnedAtNs, bool windowed, const std::filesystem::path& scenePath,
           const std::string& dataDir) {
    long long t0 = NowNs();
    std::printf("process start and loading %.3f\n", (t0 - spawnedAtNs) / 1e6);
    // As limber does: settings in a folder of the run's own, and a silent audio device when headless.
    platform::SettingsStore::SetDataDir(dataDir);
    if (!windowed) platform::AudioDevice::UseSilent("headless run");
    std::string text = ReadAll(scenePath);
    const platform::ProjectSettings* project = platform::AssetDatabase::Project();
    long long t1 = NowNs();
    std::printf("project and scene files %.3f\n", (t1 - t0) / 1e6);
    if (!project || text.empty()) return 1;

    std::unique_ptr<platform::Backend> backend;
    if (windowed) {
        platform::SdlBackend::Options options;
        options.visible = false;
        auto made = platform::SdlBackend::Create(options);
        if (!made) {
            std::fprintf(stderr, "bench_startup: %s\n", made.ErrorMessage().c_str());
            return 1;
        }
        backend = std::move(made).Value();
        platform::Screen::targetFrameRate = 0;
    } else {
        backend = std::make_unique<platform::HeadlessBackend>();
    }
    long long tb = NowNs();
    if (windowed) std::printf("SDL, window and GL context (driver) %.3f\n", (tb - t1) / 1e6);

    platform::Engine engine(*backend);
    platform::Scene& scene = engine.CreateScene(scenePath.stem().string());
    long long t2 = NowNs();
    std::printf("engine and scene %.3f\n", (t2 - tb) / 1e6);

    platform::PhysicsWorld::Of(scene);
    long long t3 = NowNs();
    std::printf("first physics world %.3f\n", (t3 - t2) / 1e6);

    auto roots = platform::ContentLoader::LoadRoots(scenePath.string(), text, scene);
    long long t4 = NowNs();
    std::printf("content load %.3f\n", (t4 - t3) / 1e6);
    if (!roots) return 1;

    engine.Run(1);
    long long t5 = NowNs();
    std::printf("first frame%s %.3f\n", windowed ? " (shaders built, meshes sent)" : "", (t5 - t4) / 1e6);
    if (windowed) {
        engine.Run(1);
        std::printf("second frame %.3f\n", (NowNs() - t5) / 1e6);
    } else {
        // A headless start must not have mapped any library that is opened on first use.
        for (const auto& [name, mapped] : OptionalLibrariesMapped())
            if (mapped) std::printf("mapped %s 1\n", name.c_str());
    }
    std::fflush(stdout);
    return 0;
}

// Medians of the children's "phase milliseconds" lines, in the order first seen.
struct PhaseTable {
    std::map<std::string, std::vector<double>> values;
    std::vector<std::string> order;
    std::set<std::string> optionalMapped;  // libraries opened on first use that a start mapped

    void Add(const std::string& output) {
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            size_t cut = line.find_last_of(' ');
            if (cut == std::string::npos) continue;
            std::string name = line.substr(0, cut);
            double value = std::atof(line.c_str() + cut + 1);
            if (name.starts_with("mapped ")) {
                optionalMapped.insert(name.substr(7));
                continue;
            }
            if (!values.count(name)) order.push_back(name);
            values[name].push_back(value);
        }
    }
    void Print() {
        double total = 0;
        for (const std::string& name : order) {
            std::printf("    %-38s %7.3f  (%.3f)\n", name.c_str(), Median(values[name]), Min(values[name]));
            total += Median(values[name]);
        }
        std::printf("    %-38s %7.3f\n", "sum of the medians", total);
    }
};

// Shared libraries the dynamic loader maps for `exe` (its ldd list, without the kernel's vdso).
int MappedLibraries(const std::string& exe, const std::string& scratch) {
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
    envStrings.emplace_back("LD_TRACE_LOADED_OBJECTS=1");
    std::vector<char*> env;
    for (std::string& s : envStrings) env.push_back(s.data());
    env.push_back(nullptr);
    std::string out = scratch + "/libraries.txt";
    if (TimedRun({exe}, out.c_str(), env.data()) < 0) return -1;
    std::istringstream lines(ReadAll(out));
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.find(".so") != std::string::npos && line.find("linux-vdso") == std::string::npos) ++count;
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    // Children: --phases / --windowed-phases SPAWNED_AT_NS SCENE DATA_DIR
    if (argc == 5 && std::string_view(argv[1]) == "--phases")
        return Phases(std::atoll(argv[2]), false, argv[3], argv[4]);
    if (argc == 5 && std::string_view(argv[1]) == "--windowed-phases")
        return Phases(std::atoll(argv[2]), true, argv[3], argv[4]);

    int rounds = 40;
    std::string other;
    std::string sceneName;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--rounds" && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--limber" && i + 1 < argc)
            other = argv[++i];
        else if (a == "--scene" && i + 1 < argc)
            sceneName = argv[++i];
        else if (!a.starts_with("--benchmark_"))
            std::fprintf(stderr, "bench_startup: unknown argument %s (ignored)\n", argv[i]);
    }

    const std::string limber = LIMBER_EXECUTABLE;
    const std::string scenePath = SceneFile(sceneName).string();
    if (ReadAll(scenePath).empty()) {
        std::fprintf(stderr, "bench_startup: --scene %s: no such scene file\n", scenePath.c_str());
        return 1;
    }
    std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("limber-startup-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string phaseOut = (scratch / "phases.txt").string();
    const std::string dataDir = (scratch / "data").string();
    auto headless = [&](const std::string& exe) {
        return std::vector<std::string>{exe,       "--headless", "--frames",   "1",
                                        "--scene", scenePath,    "--data-dir", dataDir};
    };
    const std::vector<std::string> run = headless(limber);
    const std::vector<std::string> otherRun = headless(other);
    // The floor no program can go below on this machine: spawning a process that does nothing.
    const std::vector<std::string> nothing = {"/bin/true"};

    std::vector<double> whole, bare, otherWhole, floor;
    PhaseTable phases, windowedPhases;
    // Windowed starts are timed where there is a display to open (run under Xvfb to see them on CI).
    const bool windowed = std::getenv("DISPLAY") && std::getenv("DISPLAY")[0];
    // One untimed round first, so the files are in the page cache for every timed one.
    TimedRun(run, "/dev/null");
    if (!other.empty() && TimedRun(otherRun, "/dev/null") < 0) {
        std::fprintf(stderr, "bench_startup: --limber %s: does not run headless\n", other.c_str());
        return 1;
    }
    for (int r = 0; r < rounds; ++r) {
        long long w = TimedRun(run, "/dev/null");
        long long b = TimedRun({limber, "--help"}, "/dev/null");
        long long p =
            TimedRun({self, "--phases", std::to_string(NowNs()), scenePath, dataDir}, phaseOut.c_str());
        long long f = TimedRun(nothing, "/dev/null");
        if (w < 0 || b < 0 || p < 0) {
            std::fprintf(stderr, "bench_startup: a run failed (limber %s)\n", limber.c_str());
            return 1;
        }
        whole.push_back(w / 1e6);
        bare.push_back(b / 1e6);
        if (f >= 0) floor.push_back(f / 1e6);
        if (!other.empty())
            if (long long o = TimedRun(otherRun, "/dev/null"); o >= 0) otherWhole.push_back(o / 1e6);
        phases.Add(ReadAll(phaseOut));
        if (windowed && TimedRun({self, "--windowed-phases", std::to_string(NowNs()), scenePath, dataDir},
                                 phaseOut.c_str()) >= 0)
            windowedPhases.Add(ReadAll(phaseOut));
    }

    std::printf("startup: %d rounds, medians (min) in ms\n", rounds);
    std::printf("  scene %s\n", scenePath.c_str());
    std::printf("  limber --headless --frames 1             %7.2f  (%.2f)   goal <= 12\n", Median(whole),
                Min(whole));
    if (!other.empty())
        std::printf("  %s, same run                %7.2f  (%.2f)\n", other.c_str(), Median(otherWhole),
                    Min(otherWhole));
    std::printf("  limber --help (process, loader, exit)     %7.2f  (%.2f)\n", Median(bare), Min(bare));
    std::printf("  /bin/true (spawning any process)          %7.2f  (%.2f)\n", Median(floor), Min(floor));
    std::printf("  one headless start, by phase:\n");
    phases.Print();
    if (windowed && !windowedPhases.order.empty()) {
        std::printf("  one windowed start (hidden window), by phase:\n");
        windowedPhases.Print();
    } else {
        std::printf("  windowed start: not timed (%s)\n",
                    windowed ? "no window could be opened" : "no DISPLAY");
    }
    std::printf("  shared libraries mapped by limber: %d\n", MappedLibraries(limber, scratch.string()));
    if (!other.empty())
        std::printf("  shared libraries mapped by %s: %d\n", other.c_str(),
                    MappedLibraries(other, scratch.string()));
    std::string mapped;
    for (const std::string& name : phases.optionalMapped) mapped += (mapped.empty() ? "" : ", ") + name;
    std::printf("  libraries opened on first use (%zu) mapped by a headless start: %s\n",
                OptionalLibrariesMapped().size(), mapped.empty() ? "none" : mapped.c_str());
    std::filesystem::remove_all(scratch);
    return 0;
}
