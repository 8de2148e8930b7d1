// The level editor headless over the real main scene, on the editor's test stage
// (content/tests/stages/01-fixture.json, copied to a temporary folder): a steady frame while a grip is
// dragged in the editor, and while a target is dragged, beside the game's own posing frame on the same
// stage (microseconds, the Time column; the goal is within twice the posing frame); and one save of the
// stage after an edit (its check and the durable write; the goal is 5 ms or less). TMPDIR=/dev/shm
// leaves the disk's flush out of the save.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "bench/support/AllocationCounter.h"
#include "game/editor/StageEditor.h"
#include "game/editor/StageFile.h"
#include "game/goals/CheckPoint.h"
#include "game/goals/CheckPointsSet.h"
#include "platform/analytics/Analytics.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Instantiate.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/CheckedFile.h"
#include "platform/render/Screen.h"
#include "platform/store/SettingsStore.h"
#include "tests/e2e/GameDriver.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;
using game::testing::GameDriver;

const fs::path kFixture = fs::path(LIMBER_CONTENT_DIR) / "tests" / "stages" / "01-fixture.json";

// The whole file; empty when it cannot be read.
std::string ReadAll(const std::filesystem::path& path) {
    auto text = platform::CheckedFile::Read(path, std::size_t(1) << 24);
    return text ? std::move(text).Value() : std::string();
}

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "bench_editor: %s\n", why.c_str());
    std::exit(1);
}

// The main scene with the fixture stage in its world: under the editor, or as the game plays it (the
// same stage, served by the editor's world wiring but with its bar switched off).
struct Session {
    fs::path folder = fs::temp_directory_path() / ("limber-bench-editor-" + std::to_string(getpid()));
    HeadlessBackend backend;
    Engine engine{backend};
    Scene& scene = engine.CreateScene("Main");
    GameDriver driver{engine, backend, scene};
    game::StageEditor* editor = nullptr;

    explicit Session(bool withBar) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        AudioDevice::UseSilent("benchmark");
        SettingsStore::SetDataDir((folder / "data").string());
        Screen::width = 540;
        Screen::height = 960;
        fs::copy_file(kFixture, folder / "01-fixture.json");
        if (auto loaded = driver.Load(); !loaded) Fail(loaded.ErrorMessage());
        auto bar = AssetDatabase::LoadTemplate("editor/EditorBar");
        if (!bar) Fail(bar.ErrorMessage());
        editor = Instantiate(*bar.Value(), scene).GetComponent<game::StageEditor>();
        game::StageEditor::Session session;
        session.file = folder / "01-fixture.json";
        session.text = ReadAll(session.file);
        if (auto opened = editor->Open(std::move(session)); !opened) Fail(opened.ErrorMessage());
        if (!withBar) editor->GetNode().SetActive(false);
        driver.Run(GameDriver::logoSeconds + 0.5f);
    }
    ~Session() {
        SettingsStore::CloseShared();
        SettingsStore::SetDataDir("");
        fs::remove_all(folder);
    }
    // Presses at `at` and moves the pointer in a circle round it, one step a frame.
    void Circle(benchmark::State& state, vec2 at) {
        driver.Press(at);
        float angle = 0;
        auto move = [&] {
            angle += 0.05f;
            driver.Move(at + vec2(std::cos(angle), std::sin(angle)) * 30.0f);
        };
        for (int i = 0; i < 120; ++i) move();  // buffers grown, routines pooled
        long long allocations = bench::AllocationCount();
        for (auto _ : state) move();
        state.counters["allocs_per_frame"] =
            double(bench::AllocationCount() - allocations) / double(state.iterations());
    }
    vec2 GripAt(game::BodyPart part) {
        game::IKHandleUI* grip = driver.Grip(part);
        if (!grip) Fail("no grip");
        return driver.ToScreen(grip->GetNode().Position());
    }
};

void BM_GamePosingFrame(benchmark::State& state) {
    Session s(false);
    s.Circle(state, s.GripAt(game::BodyPart::HandRight));
}
BENCHMARK(BM_GamePosingFrame)->Unit(benchmark::kMicrosecond);

void BM_EditorPosingFrame(benchmark::State& state) {
    Session s(true);
    s.Circle(state, s.GripAt(game::BodyPart::HandRight));
}
BENCHMARK(BM_EditorPosingFrame)->Unit(benchmark::kMicrosecond);

void BM_EditorTargetDragFrame(benchmark::State& state) {
    Session s(true);
    game::CheckPoint* target = s.editor->LiveStage()->checkPointsSet->checkPoints.front();
    s.Circle(state, s.driver.ToScreen(target->GetNode().Position()));
    if (s.editor->Selected().target != 0) state.SkipWithError("the press did not take the target");
}
BENCHMARK(BM_EditorTargetDragFrame)->Unit(benchmark::kMicrosecond);

void BM_SaveStage(benchmark::State& state) {
    fs::path folder = fs::temp_directory_path() / ("limber-bench-save-" + std::to_string(getpid()));
    fs::create_directories(folder);
    auto read = game::StageFile::Read(kFixture);
    if (!read) Fail(read.ErrorMessage());
    game::StageFile file = std::move(read).Value();
    if (!file.Check()) Fail("the fixture does not check");  // the templates it names are cached now
    float x = 0.3f;
    for (auto _ : state) {
        x += 0.01f;
        if (!file.SetElement({"CheckPoints"}, "CheckPointsSet", "positions", 0,
                             game::StageFile::Vector(vec3(x, 0.14f, 0))))
            Fail("edit refused");
        if (auto saved = file.Save(folder / "01-fixture.json"); !saved) Fail(saved.ErrorMessage());
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_SaveStage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
