// Runs the limber executable: exit codes and messages, a headless screenshot of the sandbox, and the main
// scene in windows of several sizes on displays of several sizes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/net/CurlLibrary.h"
#include "platform/render/GlLibrary.h"
#include "platform/render/JpegLibrary.h"
#include "platform/render/Texture.h"
#include "platform/video/FfmpegLibraries.h"
#include "tests/platform/render/RenderDisplay.h"
#include "tests/platform/render/XvfbDisplay.h"

namespace {

struct RunResult {
    int exitCode;
    std::string output;  // stdout and stderr together
};

// `environment` goes before the command ("NAME=value ...").
RunResult Limber(const std::string& args, const std::string& environment = "") {
    std::string command = environment + " " + std::string(LIMBER_BINARY) + " " + args + " 2>&1";
    RunResult run{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> buffer;
    while (fgets(buffer.data(), int(buffer.size()), pipe)) run.output += buffer.data();
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::filesystem::path Temp(const std::string& name) {
    return std::filesystem::temp_directory_path() / name;
}

TEST(LimberRunTest, BadArgumentsAndUnreadableScenesExitWithTwoAndSayWhy) {
    struct Case {
        std::string args;
        std::string message;
    };
    auto broken = Temp("limber_broken_scene.json");
    std::ofstream(broken) << "[ { \"name\": \"A\", \"components\": [ { \"type\": \"NoSuchType\" } ] } ]";
    for (const Case& c :
         {Case{"--frames abc", "--frames needs a whole number"}, Case{"--bogus", "unknown argument"},
          Case{"--headless --frames 1 --scene /nonexistent/scene.json", "/nonexistent/scene.json"},
          Case{"--headless --frames 1 --scene " + broken.string(), "NoSuchType"},
          Case{"--headless --frames 99999 --screenshot /nonexistent/shot.png",
               "--screenshot /nonexistent/shot.png: the folder /nonexistent does not exist"}}) {
        RunResult run = Limber(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
    std::filesystem::remove(broken);
    RunResult help = Limber("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--screenshot FILE"), std::string::npos);
}

// SDL is opened only when a window is asked for: a broken one stops a windowed run with the reason and
// exit code 1, and headless runs never notice it, not even with the sound manager in the scene (headless
// runs use the silent audio device).
TEST(LimberRunTest, AnSdlThatCannotBeLoadedStopsOnlyWindowedRuns) {
    auto folder = Temp("limber_broken_sdl");
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "libSDL2-2.0.so.0") << "not a library";
    auto withSound = folder / "with_sound.json";
    std::ofstream(withSound) << R"([ { "template": "frame/Managers" } ])";
    std::string environment = "LD_LIBRARY_PATH=" + folder.string();
    RunResult windowed = Limber("--frames 1", environment);
    EXPECT_EQ(windowed.exitCode, 1) << windowed.output;
    EXPECT_NE(windowed.output.find("libSDL2-2.0.so.0: cannot be loaded"), std::string::npos)
        << windowed.output;
    for (const std::string& scene : {std::string("scenes/sandbox.json"), withSound.string()}) {
        RunResult headless =
            Limber("--headless --frames 2 --data-dir " + (folder / "data").string() + " --scene " + scene,
                   environment);
        EXPECT_EQ(headless.exitCode, 0) << scene << "\n" << headless.output;
        EXPECT_EQ(headless.output.find("cannot be loaded"), std::string::npos) << scene << "\n"
                                                                               << headless.output;
    }
    std::filesystem::remove_all(folder);
}

// Video, the web, GL and JPEG pictures map their libraries on first use: a headless start of the main
// scene runs with every one of them broken (the loader would refuse to start a program that lists one),
// and a windowed run says which library it cannot load.
TEST(LimberRunTest, OptionalLibrariesThatCannotBeLoadedStopOnlyWhatUsesThem) {
    auto folder = Temp("limber_broken_libraries_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::vector<platform::LazyLibrary*> optional = {&platform::CurlLibrary(), &platform::GlLibrary(),
                                                    &platform::JpegLibrary()};
    for (platform::LazyLibrary* library : platform::FfmpegLibraries()) optional.push_back(library);
    for (platform::LazyLibrary* library : optional)
        std::ofstream(folder / library->Soname()) << "not a library";
    std::string environment = "LD_LIBRARY_PATH=" + folder.string();
    RunResult headless =
        Limber("--headless --frames 30 --data-dir " + (folder / "data").string(), environment);
    EXPECT_EQ(headless.exitCode, 0) << headless.output;
    EXPECT_EQ(headless.output.find("cannot be loaded"), std::string::npos) << headless.output;
    RunResult windowed = Limber("--frames 1 --data-dir " + (folder / "data").string(), environment);
    EXPECT_EQ(windowed.exitCode, 1) << windowed.output;
    EXPECT_NE(windowed.output.find("libepoxy.so.0: cannot be loaded"), std::string::npos) << windowed.output;
    std::filesystem::remove_all(folder);
}

TEST(LimberRunTest, SceneNamesAreAlsoLookedUpUnderContent) {
    // The test runs in the build folder, where no scenes/ folder exists.
    RunResult run = Limber("--headless --frames 2 --scene scenes/sandbox.json");
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(LimberRunTest, HeadlessRunOfTheSandboxWritesAScreenshot) {
    std::string reason;
    if (!limber::testing::EnsureTestDisplay(reason)) GTEST_SKIP() << reason;
    auto png = Temp("limber_run_test.png");
    auto data = Temp("limber_run_test_data");
    std::filesystem::remove(png);
    // Named: with no scene given the game's main scene runs.
    RunResult run = Limber("--headless --frames 30 --window 180x320 --scene scenes/sandbox.json --data-dir " +
                           data.string() + " --screenshot " + png.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto shot = platform::Texture::Load(png.string());
    ASSERT_TRUE(shot.Ok()) << shot.ErrorMessage();
    EXPECT_EQ((*shot)->Width(), 180);
    EXPECT_EQ((*shot)->Height(), 320);
    // Something red (the sandbox's red box) is in the picture.
    int red = 0;
    for (auto c : (*shot)->Pixels()) red += c.r > 150 && c.g < 60 && c.b < 60;
    EXPECT_GT(red, 50);
    std::filesystem::remove(png);
    std::filesystem::remove_all(data);
}

// The window's final size hangs on the display it is fitted to, and the UI's text sizes, and so what
// the font atlas must hold in the first frames, on that size: the game's reference size on a display a
// little larger than it, on one that takes it whole, and the default window on small displays.
TEST(LimberRunTest, MainSceneRunsInAWindowOfEverySizeOnEveryDisplay) {
    struct Case {
        int displayWidth, displayHeight;
        std::string window;
    };
    for (const Case& c : {Case{1200, 2000, "1080x1920"}, Case{1440, 2560, "1080x1920"},
                          Case{1280, 1024, "540x960"}, Case{640, 480, "540x960"}}) {
        SCOPED_TRACE(std::to_string(c.displayWidth) + "x" + std::to_string(c.displayHeight) + " display, " +
                     c.window + " window");
        limber::testing::XvfbDisplay display(c.displayWidth, c.displayHeight);
        if (!display.Ok()) GTEST_SKIP() << display.Reason();
        // Named by the process: other test runs on the machine may run this test at the same time.
        std::string own = std::to_string(getpid());
        auto png = Temp("limber_window_test_" + own + ".png");
        auto data = Temp("limber_window_test_data_" + own);
        std::filesystem::remove(png);
        std::filesystem::remove_all(data);
        RunResult run =
            Limber("--window " + c.window + " --frames 12 --data-dir " + data.string() + " --screenshot " +
                       png.string(),
                   "DISPLAY=" + display.Name() + " LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        auto shot = platform::Texture::Load(png.string());
        ASSERT_TRUE(shot.Ok()) << shot.ErrorMessage();
        // Fitted to the display, the window keeps the game's shape.
        int w = (*shot)->Width(), h = (*shot)->Height();
        EXPECT_LE(w, c.displayWidth);
        EXPECT_LE(h, c.displayHeight);
        EXPECT_NEAR(double(w) / double(h), 540.0 / 960.0, 0.01);
        std::filesystem::remove(png);
        std::filesystem::remove_all(data);
    }
}

}  // namespace
