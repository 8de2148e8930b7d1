// The limber command line.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace limber {

struct CommandLine {
    /// Scene file to run; empty: the default scene.
    std::string scene;
    bool headless = false;
    /// Frames to run before exiting; empty: until the window closes.
    std::optional<long long> frames;
    /// PNG written after the last frame; empty: none.
    std::string screenshot;
    /// Frames a second: headless, the fixed frame length (1/fps); in a window, the frame-rate cap.
    int fps = kDefaultFps;
    bool fpsGiven = false;
    /// Window size in points (and the headless screen size in pixels).
    int windowWidth = 540;
    int windowHeight = 960;
    bool windowSizeGiven = false;
    /// --msaa: samples per pixel of the window's picture (0 or 1: none); empty with msaaGiven: "auto",
    /// the window decides by its renderer. Not given: the project file's window block decides.
    std::optional<int> msaa;
    bool msaaGiven = false;
    /// Folder for settings and other persistent data; empty: the user's data folder.
    std::string dataDir;
    /// The content folder; empty: found from the program's own place.
    std::string content;
    /// Play script fed to the game as pointer and key events; empty: none.
    std::string input;
    /// Where a scripted run writes its event log; empty: nowhere.
    std::string events;
    /// Where a windowed run writes what the player did, as a script; empty: nowhere.
    std::string record;
    /// The maker's web server in place of the project's publishing domain; empty: the project's.
    std::string publishingDomain;
    /// Stage file the level editor opens (as given, or under content/); empty: no editor.
    std::string edit;
    /// With --edit: start from a plain stage of `kind` ("check", "kiss", "stand" or "fly").
    bool newStage = false;
    std::string kind;
    bool help = false;

    /// Most samples per pixel --msaa takes.
    static constexpr int kMaxMsaa = 16;
    static constexpr int kDefaultFps = 60;
    static constexpr int kMaxFps = 1000;
    /// Largest window side accepted.
    static constexpr int kMaxWindowSide = 8192;
    /// Most frames a run may be asked for (about 46 hours at 60 frames a second).
    static constexpr long long kMaxFrames = 10'000'000;

    /// Reads the arguments after the program name; "--name value" and "--name=value" both work.
    static platform::Result<CommandLine> Parse(std::span<const std::string_view> args);
    /// The --help text.
    static std::string Usage();
    /// Checks, before a run, that a picture can be written at `path`: its folder exists and takes a
    /// new file, and the path is not a folder. The error says which and why.
    static platform::Result<void> CheckScreenshotPath(const std::string& path);
};

}  // namespace limber
