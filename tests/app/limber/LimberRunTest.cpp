// Runs the limber executable: exit codes and messages, and a headless screenshot of the sandbox.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/render/Texture.h"
#include "tests/platform/render/RenderDisplay.h"

namespace {

struct RunResult {
    int exitCode;
    std::string output;  // stdout and stderr together
};

RunResult Limber(const std::string& args) {
    std::string command = std::string(LIMBER_BINARY) + " " + args + " 2>&1";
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

}  // namespace
