/*
 * Turns the program's arguments into a filled CommandLine, or into an error that names the option
 * at fault. Parsing has two stages: a loop that pairs each option with its value and checks that
 * value by itself, then rules about which options go together, which can be judged only when the
 * whole line has been read. Parsing looks at text alone; the screenshot path has a separate check
 * that touches the disk, and main calls it before the run.
 */
#include "app/limber/CommandLine.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace limber {
namespace {

using platform::MakeError;

// The whole text must be one decimal number: std::from_chars takes a leading minus but no plus
// sign or space, and the test of end refuses leftovers. "60fps" stores 60 in out and still returns
// false, so out counts only when the result is true.
bool ParseInt(std::string_view text, long long& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

// The limits and defaults in this text are written out by hand, so a change to kMaxFps,
// kDefaultFps or the kinds that Parse accepts has to be made here as well.
std::string CommandLine::Usage() {
    return "usage: limber [options]\n"
           "  --scene FILE       scene file to run, as given or under content/ (default: scenes/main.json,\n"
           "                     else scenes/sandbox.json)\n"
           "  --headless         run without a window or GL (needs --frames)\n"
           "  --frames N         run N frames, then exit\n"
           "  --screenshot FILE  after the last frame, write the picture to FILE as a PNG\n"
           "  --fps N            frames a second (1 to 1000): headless, the fixed frame length\n"
           "                     (default 60); in a window, the most frames a second\n"
           "  --window WxH       window size in points, e.g. 540x960 (headless: the screen size in pixels)\n"
           "  --msaa N|auto      samples per pixel of the window's picture, 0 for none (default: the\n"
           "                     project's window block, else auto: none on a software renderer, 4 on a GPU)\n"
           "  --data-dir DIR     folder for settings and saved data (default: the user's data folder)\n"
           "  --content DIR      content folder to run from (default: content/ beside the program, or the\n"
           "                     install prefix's share/limber/content)\n"
           "  --input SCRIPT     play a script of pointer and key steps; the run ends with the script\n"
           "                     (exit 2: the script is bad, 3: a step failed or a waitFor saw otherwise)\n"
           "  --events FILE      with --input or --record: write what happens, one JSON line per event\n"
           "  --record FILE      in a window: write what the player does as a script that replays it\n"
           "  --publishing-domain URL  the maker's web server (house ads) in place of the project's,\n"
           "                     an http or https address such as a local server's http://127.0.0.1:PORT\n"
           "  --edit STAGE       open the stage file (stages/NN-name.json) in the level editor\n"
           "  --new --kind KIND  with --edit: start from a plain stage of KIND (check, kiss, stand, fly)\n"
           "  --help             show this text\n";
}

platform::Result<CommandLine> CommandLine::Parse(std::span<const std::string_view> args) {
    CommandLine cl;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view name = arg, value;
        bool inlineValue = false;
        // Only the first '=' splits, so a value may hold more of them: "--input=a=b.json" gives
        // the name --input and the value a=b.json.
        if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inlineValue = true;
        }
        // Each option whose branch below reads value must be listed here. One left out would not
        // take the next argument, and its "--name=value" form would be refused.
        auto takesValue = [&](std::string_view n) {
            return n == "--scene" || n == "--frames" || n == "--fps" || n == "--screenshot" || n == "--window" ||
                   n == "--data-dir" || n == "--content" || n == "--input" || n == "--events" || n == "--record" ||
                   n == "--publishing-domain" || n == "--edit" || n == "--kind" || n == "--msaa";
        };
        // inlineValue decides this, not an empty value: "--scene=" has a value, an empty one,
        // which its branch refuses. The next argument is taken whatever it looks like, so "--scene
        // --headless" asks for a scene called --headless.
        if (takesValue(name) && !inlineValue) {
            if (i + 1 >= args.size()) return MakeError(std::string(name) + " needs a value");
            value = args[++i];
        } else if (!takesValue(name) && inlineValue) {
            return MakeError(std::string(name) + " takes no value");
        }

        if (name == "--help" || name == "-h") {
            cl.help = true;
        } else if (name == "--headless") {
            cl.headless = true;
        } else if (name == "--scene") {
            if (value.empty()) return MakeError("--scene needs a file name");
            cl.scene = value;
        } else if (name == "--frames") {
            long long n = 0;
            // 0 is accepted and differs from no --frames at all: the optional then holds a value,
            // which satisfies the --headless rule below.
            if (!ParseInt(value, n) || n < 0 || n > kMaxFrames)
                return MakeError("--frames needs a whole number of frames from 0 to " +
                                 std::to_string(kMaxFrames) + " (got \"" + std::string(value) + "\")");
            cl.frames = n;
        } else if (name == "--fps") {
            long long n = 0;
            if (!ParseInt(value, n) || n < 1 || n > kMaxFps)
                return MakeError("--fps needs a whole number of frames a second from 1 to " +
                                 std::to_string(kMaxFps) + " (got \"" + std::string(value) + "\")");
            cl.fps = int(n);
            // Tells an explicit "--fps 60" from the default of 60; main lets only the explicit one
            // replace the project's frame rate.
            cl.fpsGiven = true;
        } else if (name == "--screenshot") {
            if (value.empty()) return MakeError("--screenshot needs a file name");
            cl.screenshot = value;
        } else if (name == "--window") {
            auto x = value.find('x');
            long long w = 0, h = 0;
            // The test for a missing x has to come first. With npos, x + 1 wraps to 0 and both
            // substr calls give the whole text, so "540" would pass as 540 by 540. A second x
            // fails in the height: "5x6x7" leaves "6x7".
            if (x == std::string_view::npos || !ParseInt(value.substr(0, x), w) ||
                !ParseInt(value.substr(x + 1), h) || w < 1 || h < 1 || w > kMaxWindowSide ||
                h > kMaxWindowSide)
                return MakeError("--window needs WIDTHxHEIGHT, each 1 to " + std::to_string(kMaxWindowSide) +
                                 " (got \"" + std::string(value) + "\")");
            cl.windowWidth = int(w);
            cl.windowHeight = int(h);
            cl.windowSizeGiven = true;
        } else if (name == "--msaa") {
            long long samples = 0;
            if (value != "auto" && (!ParseInt(value, samples) || samples < 0 || samples > kMaxMsaa))
                return MakeError("--msaa needs a number of samples from 0 to " + std::to_string(kMaxMsaa) +
                                 " or \"auto\" (got \"" + std::string(value) + "\")");
            // For "auto" the stored value is empty while msaaGiven is true, so main replaces the
            // project's setting with "let the window decide". "--msaa 0" stores a real 0 instead.
            cl.msaa = value == "auto" ? std::nullopt : std::optional<int>(int(samples));
            cl.msaaGiven = true;
        } else if (name == "--data-dir") {
            if (value.empty()) return MakeError("--data-dir needs a folder");
            cl.dataDir = value;
        } else if (name == "--publishing-domain") {
            if (!(value.starts_with("http://") || value.starts_with("https://")) || value.size() < 9 ||
                value.find_first_of(" \t\r\n") != std::string_view::npos)
                return MakeError("--publishing-domain needs an http or https address (got \"" + std::string(value) +
                                 "\")");
            cl.publishingDomain = value;
            while (cl.publishingDomain.ends_with('/')) cl.publishingDomain.pop_back();
        } else if (name == "--content") {
            if (value.empty()) return MakeError("--content needs a folder");
            cl.content = value;
        } else if (name == "--input" || name == "--events" || name == "--record") {
            if (value.empty()) return MakeError(std::string(name) + " needs a file name");
            (name == "--input" ? cl.input : name == "--events" ? cl.events : cl.record) = value;
        } else if (name == "--edit") {
            if (value.empty()) return MakeError("--edit needs a stage file");
            cl.edit = value;
        } else if (name == "--new") {
            cl.newStage = true;
        } else if (name == "--kind") {
            // EditorLaunch::Open builds a file name from this word, so only these four may pass.
            // An empty value is refused too, which lets the rules below read an empty kind as not
            // given.
            if (value != "check" && value != "kiss" && value != "stand" && value != "fly")
                return MakeError("--kind needs check, kiss, stand or fly (got \"" + std::string(value) + "\")");
            cl.kind = value;
        } else {
            return MakeError("unknown argument \"" + std::string(arg) + "\"");
        }
    }
    // Help wins over the rules below, so "--headless --help" is accepted though --headless alone
    // is an error. A bad argument anywhere in the line has already failed in the loop.
    if (cl.help) return cl;
    // From here on an empty string means the option was absent, which holds because the loop
    // refuses empty values for the options tested.
    if (cl.headless && !cl.frames && cl.input.empty())
        return MakeError("--headless needs --frames N or --input SCRIPT (it has no window to close)");
    if (!cl.record.empty() && (cl.headless || !cl.input.empty()))
        return MakeError("--record takes a player's own play in a window (not with --headless or --input)");
    if ((cl.newStage || !cl.kind.empty()) && cl.edit.empty()) return MakeError("--new and --kind go with --edit");
    if (cl.newStage && cl.kind.empty()) return MakeError("--new needs --kind (check, kiss, stand or fly)");
    if (!cl.newStage && !cl.kind.empty()) return MakeError("--kind goes with --new");
    if (!cl.edit.empty() && (!cl.record.empty() || !cl.scene.empty()))
        return MakeError("--edit runs the game's main scene with its own recorder (not with --scene or --record)");
    // main attaches the event log to the scene only for a scripted or a recorded run, so any other
    // run would have nothing to write.
    if (!cl.events.empty() && cl.input.empty() && cl.record.empty())
        return MakeError("--events goes with --input or --record");
    return cl;
}

platform::Result<void> CommandLine::CheckScreenshotPath(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path file(path);
    fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::string shown = "--screenshot " + path + ": ";
    if (fs::is_directory(file, ec)) return MakeError(shown + "is a folder, not a file name");
    // A missing folder is tested before one of the wrong kind, because is_directory is false for
    // both. The error_code overloads do not throw; a failed query of the folder gives false and
    // ends in an error here.
    if (!fs::exists(folder, ec))
        return MakeError(shown + "the folder " + folder.string() + " does not exist");
    if (!fs::is_directory(folder, ec)) return MakeError(shown + folder.string() + " is not a folder");
    // Opening is the only sure test of a right to write (permissions, read-only mounts, ACLs). An
    // existing picture is opened to append, so it is left as it was; a new one is removed again.
    bool existed = fs::exists(file, ec);
    std::FILE* probe = std::fopen(path.c_str(), "ab");
    if (!probe) return MakeError(shown + "cannot be written (" + std::strerror(errno) + ")");
    std::fclose(probe);
    // existed was read before the open, since opening creates the file and the answer would then
    // be true either way. A removal that fails does not fail the check.
    if (!existed) fs::remove(file, ec);
    return {};
}

}  // namespace limber
