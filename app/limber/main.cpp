// limber: loads a scene file and runs it in a window, or headless for a number of frames.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/limber/CommandLine.h"
#include "app/limber/EditorLaunch.h"
#include "game/flow/MainScene.h"
#include "game/play/PlayEventLog.h"
#include "game/play/PlayRecorder.h"
#include "game/play/PlayScript.h"
#include "game/play/ScriptRunner.h"
#include "game/play/ScriptedBackend.h"
#include "platform/app/Engine.h"
#include "platform/app/HeadlessBackend.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ContentLoader.h"
#include "platform/assets/ProjectSettings.h"
#include "platform/audio/AudioDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/store/SettingsStore.h"
#include "platform/window/GlWindow.h"
#include "platform/window/SdlBackend.h"
#include "standard/frame/PublishSettings.h"

namespace {

constexpr int kBadUsage = 2;    // bad arguments, unreadable or broken scene
constexpr int kBadScript = 2;   // a play script that cannot be read or names what does not exist
constexpr int kRunFailed = 1;   // no window, screenshot not written
constexpr int kStepFailed = 3;  // a script step could not be done, or a waitFor saw something else

int Fail(int code, const std::string& message, bool usageHint = false) {
    std::cerr << "limber: " << message << "\n";
    if (usageHint) std::cerr << "(limber --help lists the options)\n";
    return code;
}

// The game scene once it exists, else the sandbox.
std::filesystem::path DefaultScene() {
    const std::filesystem::path& content = platform::AssetDatabase::Root();
    std::filesystem::path main = content / "scenes" / "main.json";
    std::error_code ec;
    return std::filesystem::is_regular_file(main, ec) ? main : content / "scenes" / "sandbox.json";
}

// A scene named on the command line: a file as given, else one under the content folder
// ("scenes/ui-demo.json"), so the same name works from any folder.
std::filesystem::path ResolveScene(const std::string& name) {
    std::error_code ec;
    std::filesystem::path given(name);
    if (std::filesystem::is_regular_file(given, ec) || given.is_absolute()) return given;
    std::filesystem::path inContent = platform::AssetDatabase::Root() / given;
    return std::filesystem::is_regular_file(inContent, ec) ? inContent : given;
}

platform::Result<std::string> ReadSceneFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return platform::MakeError(path.string() + ": no such file");
    auto size = std::filesystem::file_size(path, ec);
    if (ec || size > platform::AssetDatabase::kMaxFileBytes)
        return platform::MakeError(path.string() + ": not readable or too large");
    std::ifstream in(path, std::ios::binary);
    if (!in) return platform::MakeError(path.string() + ": cannot be opened");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return platform::MakeError(path.string() + ": read failed");
    return text.str();
}

// Headless runs have no context of their own: a hidden window lends one for the picture.
platform::Result<void> HeadlessScreenshot(const platform::Engine& engine, const std::string& path) {
    platform::GlWindow::Options options;
    options.width = platform::Screen::width;
    options.height = platform::Screen::height;
    options.visible = false;
    auto window = platform::GlWindow::Create(options);
    if (!window)
        return platform::MakeError("--screenshot needs a display even when headless: " +
                                   window.ErrorMessage());
    return platform::Renderer::Screenshot(engine.Scenes(), path);
}

// Plays the script frame by frame; without --frames the run ends with the script.
int RunScript(const game::PlayScript& script, const limber::CommandLine& cl, platform::Engine& engine,
              game::ScriptedBackend& backend, game::PlayEventLog& events, platform::Scene& scene) {
    platform::vec2 scale(1);
    if (script.window)
        scale = platform::vec2(float(platform::Screen::width) / float(script.window->width),
                               float(platform::Screen::height) / float(script.window->height));
    // A drag moves one step a frame; headless frames are 1/fps long, a window's as paced.
    game::ScriptRunner runner(script, backend, events, scene, scale, 1.0f / float(cl.fps));
    std::string failure;
    game::ScriptRunner::Status status = game::ScriptRunner::Status::Running;
    for (long long frame = 0; !engine.Quitting() && (!cl.frames || frame < *cl.frames); ++frame) {
        status = runner.BeforeFrame();
        if (status == game::ScriptRunner::Status::Failed) {
            failure = runner.Failure();
            break;
        }
        if (status == game::ScriptRunner::Status::Done && !cl.frames) break;
        engine.Step(frame == 0 ? 0.0f : backend.NextFrameSeconds());
        events.AfterFrame();
        events.ReleaseBefore(runner.EventsRead());  // the events file keeps them; memory need not
    }
    events.End(game::MainScene::StoredStageNumber());
    if (!failure.empty()) return Fail(kStepFailed, cl.input + ": " + failure);
    if (status == game::ScriptRunner::Status::Running)
        std::cerr << "limber: " << cl.input << ": the run ended ("
                  << (engine.Quitting() ? "quit" : "--frames") << ") at step " << runner.StepNumber()
                  << " of " << script.steps.size() << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    auto parsed = limber::CommandLine::Parse(args);
    if (!parsed) return Fail(kBadUsage, parsed.ErrorMessage(), true);
    const limber::CommandLine& cl = *parsed;
    if (cl.help) {
        std::cout << limber::CommandLine::Usage();
        return 0;
    }
    if (!cl.content.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(std::filesystem::path(cl.content) / "project.json", ec))
            return Fail(kBadUsage, "--content " + cl.content + ": not a content folder (no project.json)");
        platform::AssetDatabase::SetRoot(cl.content);
    } else if (platform::AssetDatabase::Root().empty()) {
        return Fail(kBadUsage,
                    "no content folder beside the program or in its install prefix (--content DIR)");
    }
    // The editor plays its stage in a data folder of its own, so the designer's own progress stays.
    std::string dataDir = cl.dataDir;
    if (dataDir.empty() && !cl.edit.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "limber-edit-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return Fail(kRunFailed, "cannot make a data folder for the editor");
        dataDir = pattern;
    }
    // That folder goes when the editor closes; it is declared before the engine, so it outlives it.
    struct RemoveAtExit {
        std::string folder;
        ~RemoveAtExit() {
            if (folder.empty()) return;
            platform::SettingsStore::CloseShared();
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        }
    } editorData{cl.dataDir.empty() && !cl.edit.empty() ? dataDir : std::string()};
    if (!dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(dataDir, ec);
        if (!std::filesystem::is_directory(dataDir, ec))
            return Fail(kBadUsage, "--data-dir " + dataDir + ": not a folder that can be made");
        platform::SettingsStore::SetDataDir(dataDir);
    }

    if (!cl.publishingDomain.empty()) standard::PublishSettings::SetDomainOverride(cl.publishingDomain);

    // A picture that cannot be written is known now, not after the whole run.
    if (!cl.screenshot.empty())
        if (auto writable = limber::CommandLine::CheckScreenshotPath(cl.screenshot); !writable)
            return Fail(kBadUsage, writable.ErrorMessage());

    // A script is read whole before anything runs, so a bad one changes nothing.
    std::optional<game::PlayScript> script;
    if (!cl.input.empty()) {
        auto loaded = game::PlayScript::Load(cl.input);
        if (!loaded) return Fail(kBadScript, loaded.ErrorMessage());
        script = std::move(loaded).Value();
        if (script->stage) {
            auto stored =
                platform::SettingsStore::Shared().SetInt(game::MainScene::kStageNumKey, *script->stage);
            if (!stored) return Fail(kRunFailed, "cannot store the script's stage: " + stored.ErrorMessage());
        }
    }

    std::filesystem::path scenePath = cl.scene.empty() ? DefaultScene() : ResolveScene(cl.scene);
    auto text = ReadSceneFile(scenePath);
    if (!text) return Fail(kBadUsage, "cannot read scene " + text.ErrorMessage());

    // The project file gives the window's title, default size and frame rate.
    std::string title = "Limber";
    int width = cl.windowWidth, height = cl.windowHeight;
    std::optional<int> multisampling;  // empty: the window decides by its renderer
    if (const platform::ProjectSettings* project = platform::AssetDatabase::Project()) {
        if (!project->productName.empty()) title = project->productName;
        if (!cl.windowSizeGiven && project->windowWidth > 0 && project->windowHeight > 0) {
            width = project->windowWidth;
            height = project->windowHeight;
        }
        platform::Screen::targetFrameRate = project->targetFrameRate;
        multisampling = project->windowMultisampling;
    }
    if (cl.msaaGiven) multisampling = cl.msaa;
    if (cl.fpsGiven) platform::Screen::targetFrameRate = cl.fps;
    // A script's pixels are measured on its own window; given no --window, the run uses that size.
    if (script && script->window && !cl.windowSizeGiven) {
        width = script->window->width;
        height = script->window->height;
    }

    std::unique_ptr<platform::Backend> machine;
    if (cl.headless) {
        platform::Screen::width = width;
        platform::Screen::height = height;
        // Headless runs are heard by nobody: opening the machine's audio device would only load the
        // sound libraries and wait on the sound server. The silent device keeps every sound's timing.
        platform::AudioDevice::UseSilent("headless run");
        machine = std::make_unique<platform::HeadlessBackend>(1.0f / float(cl.fps));
    } else {
        platform::SdlBackend::Options options;
        options.title = title;
        options.width = width;
        options.height = height;
        options.multisampling = multisampling;
        auto made = platform::SdlBackend::Create(options);
        if (!made) return Fail(kRunFailed, made.ErrorMessage() + " (--headless runs without a window)");
        machine = std::move(made).Value();
    }
    game::ScriptedBackend backend(*machine);

    // Known now rather than after the player's whole attempt.
    if (!cl.record.empty() && !std::ofstream(cl.record, std::ios::app))
        return Fail(kBadUsage, "--record " + cl.record + ": cannot be written");

    // Declared before the engine so that its subscriptions outlive the scene.
    game::PlayEventLog events;
    if (!cl.events.empty())
        if (auto opened = events.WriteTo(cl.events); !opened) return Fail(kBadUsage, opened.ErrorMessage());

    platform::Engine engine(backend);
    platform::Scene& scene = engine.CreateScene(scenePath.stem().string());
    auto roots = platform::ContentLoader::LoadRoots(scenePath.string(), *text, scene);
    if (!roots) return Fail(kBadUsage, roots.ErrorMessage());
    if (!cl.edit.empty())
        if (auto opened = limber::EditorLaunch::Open(cl, scene); !opened)
            return Fail(kBadUsage, opened.ErrorMessage());

    if (script) {
        if (auto attached = events.Attach(scene); !attached) return Fail(kBadUsage, attached.ErrorMessage());
        int code = RunScript(*script, cl, engine, backend, events, scene);
        if (code != 0) return code;
    } else if (!cl.record.empty()) {
        if (auto attached = events.Attach(scene); !attached) return Fail(kBadUsage, attached.ErrorMessage());
        game::PlayRecorder recorder(scene, events);
        recorder.Begin({platform::Screen::width, platform::Screen::height},
                       game::MainScene::StoredStageNumber());
        engine.endOfFrameHook = [&] {
            events.AfterFrame();
            recorder.AfterFrame();
        };
        engine.Run(cl.frames ? *cl.frames : -1);
        engine.endOfFrameHook = nullptr;
        events.End(game::MainScene::StoredStageNumber());
        std::ofstream out(cl.record, std::ios::trunc);
        out << recorder.Script().ToJson();
        if (!out.flush()) return Fail(kRunFailed, cl.record + ": the recorded script cannot be written");
    } else {
        engine.Run(cl.frames ? *cl.frames : -1);
    }

    if (!cl.screenshot.empty()) {
        auto shot = cl.headless ? HeadlessScreenshot(engine, cl.screenshot)
                                : platform::Renderer::Screenshot(engine.Scenes(), cl.screenshot);
        if (!shot) return Fail(kRunFailed, shot.ErrorMessage());
    }
    return 0;
}
