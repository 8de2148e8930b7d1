/*
 * Replays scripted poses through the limber binary and turns its exit code, event log and output
 * into verdicts and figures for each stage. Names go through Select to stage entries, Proof loads
 * a stage's script, and Replay runs one script in a temporary folder; ReplayAll spreads many over
 * threads. Verify, Robustness, Luck and List are the commands on top, and they print their
 * findings. Robustness and Luck append their shares to a results file, from which List reads the
 * latest. The methods keep no state between calls except that file, so replays can run side by
 * side.
 */
#include "tools/limber-stage/StageTool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "game/play/LivePlayer.h"
#include "platform/assets/JsonTree.h"
#include "platform/core/CheckedFile.h"
#include "tools/limber-stage/RandomPose.h"

// POSIX leaves it to the program to declare this variable; it is passed on so that limber inherits
// the tool's environment.
extern char** environ;

namespace limber {

namespace fs = std::filesystem;
using platform::JsonValue;
using platform::MakeError;

namespace {

// 16 MiB, the most that is read of one template file.
constexpr std::size_t kMaxReadBytes = 16 << 20;

// The unused values are passed to snprintf too, which ignores arguments beyond those the format
// names. They are doubles, so formats may use %f or %g but not %d or %s. Text beyond 127
// characters is cut off.
std::string Format(const char* format, double a, double b = 0, double c = 0) {
    char text[128];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// A fresh, private folder under the system's temporary folder.
platform::Result<fs::path> MakeDataFolder() {
    // mkdtemp replaces the six X's in place with a unique ending and creates the folder with
    // access for its owner only. The string must therefore be writable, and afterwards it holds
    // the real path.
    std::string pattern = (fs::temp_directory_path() / "limber-stage-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return MakeError("cannot make a data folder under " + pattern);
    return fs::path(pattern);
}

}  // namespace

// Runs a program to its end with its normal and error output in one file, and returns its exit
// code. The result is -1 when it could not be started or waited for, and also when a signal ended
// it, so callers cannot tell a crash from a missing binary.
int StageTool::RunProcess(const fs::path& program, const std::vector<std::string>& args,
                          const fs::path& output) {
    std::vector<char*> argv;
    std::string name = program.string();
    argv.push_back(name.data());
    // posix_spawn wants pointers to writable characters, so the arguments are copied. The copies
    // must stay alive and unchanged in number until the call, since argv points into them.
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // Must come after the open above, because the actions run in order: error output then follows
    // normal output into the file instead of going to the tool's own.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    // Takes the program as a path and does not search PATH, so a bare name is looked for in the
    // current folder.
    int spawned = posix_spawn(&pid, name.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {

// The last line of limber's output that it wrote itself ("limber: ..."), else the last line.
std::string LastMessage(const fs::path& output) {
    // Limber's own line is preferred because other output, such as a library's warning, may follow
    // it. Blank lines are passed over, the prefix of 8 characters is cut off, and a missing or
    // empty file gives an empty message.
    std::ifstream in(output);
    std::string last, own;
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        last = line;
        if (line.rfind("limber: ", 0) == 0) own = line.substr(8);
    }
    return own.empty() ? last : own;
}

}  // namespace

StageTool::StageTool(fs::path limber, fs::path contentRoot, fs::path resultsFile)
    : limber(std::move(limber)), contentRoot(std::move(contentRoot)), resultsFile(std::move(resultsFile)) {}

// Lists the .json files in the stages folder, leaving out proofs, sorted by name. A folder that is
// missing or cannot be read gives an empty list, which callers have to handle.
std::vector<StageEntry> StageTool::Stages() const {
    std::vector<StageEntry> stages;
    std::error_code ec;
    for (const auto& item : fs::directory_iterator(contentRoot / "stages", ec)) {
        fs::path file = item.path();
        std::string name = file.filename().string();
        if (!item.is_regular_file(ec) || file.extension() != ".json" ||
            name.find(".proof.") != std::string::npos)
            continue;
        stages.push_back(
            {0, file.stem().string(), file, file.parent_path() / (file.stem().string() + ".proof.json")});
    }
    std::sort(stages.begin(), stages.end(),
              [](const StageEntry& a, const StageEntry& b) { return a.name < b.name; });
    // The number is the place in the sorted list, not the digits in the name. Adding or removing a
    // file shifts the numbers of the stages after it, and their proofs must then be changed to
    // match.
    for (std::size_t i = 0; i < stages.size(); ++i) stages[i].number = int(i) + 1;
    return stages;
}

// Finds the stages in the order asked for, and a name given twice is chosen twice. No names means
// all stages; one unknown name makes the whole selection fail.
platform::Result<std::vector<StageEntry>> StageTool::Select(const std::vector<std::string>& names) const {
    std::vector<StageEntry> all = Stages();
    if (names.empty()) return all;
    std::vector<StageEntry> chosen;
    for (const std::string& name : names) {
        std::string stem = fs::path(name).filename().string();
        // The longer ending is tried first, since a proof's name ends with .json too:
        // "stages/01-reach.proof.json" must become "01-reach", not "01-reach.proof".
        for (const char* suffix : {".proof.json", ".json"})
            if (stem.size() > std::strlen(suffix) && stem.ends_with(suffix)) {
                stem.resize(stem.size() - std::strlen(suffix));
                break;
            }
        // Matches the full name, the number without leading zeros, or a two-character prefix, so
        // "01-reach", "1" and "01" can all mean the first stage. The first entry in sorted order
        // that fits is taken.
        auto found = std::find_if(all.begin(), all.end(), [&](const StageEntry& s) {
            return s.name == stem || std::to_string(s.number) == stem ||
                   (stem.size() == 2 && s.name.rfind(stem + "-", 0) == 0);
        });
        if (found == all.end())
            return MakeError("no stage \"" + name + "\" in " + (contentRoot / "stages").string() +
                             " (limber-stage list shows them)");
        chosen.push_back(*found);
    }
    return chosen;
}

// The check on the number catches a proof copied from another stage or left behind after the
// stages were renumbered: it would play a different stage and prove nothing about this one.
platform::Result<game::PlayScript> StageTool::Proof(const StageEntry& stage) const {
    auto script = game::PlayScript::Load(stage.proof.string());
    if (!script) return MakeError(script.ErrorMessage());
    if (!script->stage || *script->stage != stage.number)
        return MakeError(stage.proof.string() + ": a proof sets \"stage\" to its own stage's number, " +
                         std::to_string(stage.number));
    return script;
}

// Plays one script in a new folder and deletes the folder afterwards, so no saved progress carries
// over and parallel replays do not meet. Failures of any sort come back in the result, with the
// reason in words.
ReplayResult StageTool::Replay(const StageEntry& stage, const game::PlayScript& script, int fps) const {
    ReplayResult result;
    auto folder = MakeDataFolder();
    if (!folder) {
        result.reason = folder.ErrorMessage();
        return result;
    }
    fs::path dir = *folder;
    fs::path scriptFile = dir / "script.json", events = dir / "events.jsonl", output = dir / "output.txt";
    {
        // The block closes the file, and so writes it out in full, before limber opens it.
        std::ofstream out(scriptFile);
        out << script.ToJson();
    }
    auto started = std::chrono::steady_clock::now();
    result.exitCode = RunProcess(
        limber,
        {"--headless", "--scene", "scenes/main.json", "--data-dir", (dir / "data").string(), "--input",
         scriptFile.string(), "--events", events.string(), "--fps", std::to_string(fps)},
        output);
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    std::string verdict;
    // Negative until a play event with a time has been read, so a verdict without one leaves
    // sincePlay as it was.
    double played = -1;
    std::ifstream in(events);
    for (std::string line; std::getline(in, line);) {
        auto doc = platform::JsonTree::Parse("events", line);
        // A line that does not parse, such as one cut short when limber was stopped, is skipped
        // and the rest still counts.
        if (!doc) continue;
        JsonValue e = doc->Root();
        std::string name = e.Get("event").IsString() ? e.Get("event").String() : "";
        if (name == "play" && e.Get("time").IsNumber()) played = e.Get("time").Number();
        // Tested before the verdict is stored below, so that just the first verdict sets this
        // time: play at 3.0 and clear at 5.5 give 2.5 s.
        if ((name == "clear" || name == "fail") && verdict.empty() && played >= 0 && e.Get("time").IsNumber())
            result.sincePlay = e.Get("time").Number() - played;
        // The end event supplies frame and time when there was no verdict, which shows how far the
        // script got. After a verdict it is ignored, so it cannot replace the moment of the
        // verdict.
        if (name == "clear" || name == "fail" || (name == "end" && verdict.empty())) {
            if (name != "end") verdict = name;
            result.frame = e.Get("frame").IsNumber() ? static_cast<long long>(e.Get("frame").Number()) : 0;
            result.time = e.Get("time").IsNumber() ? e.Get("time").Number() : 0;
        }
    }
    result.verdict = verdict;
    // Both are needed: a script can clear the stage and fail in a later step, or run to its end
    // without waiting for the verdict.
    result.cleared = result.exitCode == 0 && verdict == "clear";
    if (!result.cleared) {
        if (result.exitCode == -1)
            result.reason = "limber could not be run: " + limber.string();
        else if (result.exitCode != 0)
            result.reason = LastMessage(output);
        else
            result.reason =
                verdict.empty() ? "no verdict before the script ended" : "the verdict was " + verdict;
        // Messages name the replayed copy; the stage's own proof is the file to look at.
        for (auto at = result.reason.find(scriptFile.string()); at != std::string::npos;
             at = result.reason.find(scriptFile.string()))
            result.reason.replace(at, scriptFile.string().size(), stage.proof.filename().string());
    }
    // The output file is in this folder, so it goes only after LastMessage has read it. An error
    // in deleting is ignored and does not change the result.
    std::error_code ec;
    fs::remove_all(dir, ec);
    return result;
}

// Replays the scripts on up to `jobs` threads and returns the results in the order of the scripts,
// whichever finishes first. Script i runs at fps[i], or at 60 where that list is shorter.
std::vector<ReplayResult> StageTool::ReplayAll(const StageEntry& stage,
                                               const std::vector<game::PlayScript>& scripts, int jobs,
                                               const std::vector<int>& fps) const {
    // Sized before the threads start: each writes only to the slots it has drawn, so no lock is
    // needed and the vector must not grow meanwhile.
    std::vector<ReplayResult> results(scripts.size());
    // Each thread draws the next index here when it is free, so a slow replay does not hold up
    // scripts that others could take.
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < scripts.size(); i = next++)
            results[i] = Replay(stage, scripts[i], i < fps.size() ? fps[i] : 60);
    };
    std::vector<std::thread> workers;
    // At least one worker and no more than there are scripts: 8 jobs for 3 scripts give 3. The
    // inner maximum keeps the upper bound at 1 for an empty list, as clamp needs bounds in order.
    int count = std::clamp(jobs, 1, int(std::max<std::size_t>(scripts.size(), 1)));
    // Counts from 1 because the calling thread works as well; 3 workers are 2 new threads and this
    // one.
    for (int i = 1; i < count; ++i) workers.emplace_back(work);
    work();
    for (std::thread& t : workers) t.join();
    return results;
}

// Moves each drag's end by a random amount of at most `nudge`, drawn anew for each drag. The shift
// fits absolute and relative drags alike, as both end that much further on. The same proof, nudge
// and seed give the same script.
game::PlayScript StageTool::Nudged(const game::PlayScript& proof, float nudge, unsigned seed) {
    game::PlayScript nudged = proof;
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (game::ScriptStep& step : nudged.steps) {
        if (step.kind != game::ScriptStep::Kind::Drag) continue;
        // Uniform over the disc: the radius goes as the square root of a uniform draw.
        float angle = unit(random) * 6.2831853f;
        // A draw of 0.25 gives half the radius, and the inner half of a disc holds a quarter of
        // its area; without the root the points would crowd around the middle.
        float radius = nudge * std::sqrt(unit(random));
        step.to += platform::vec2(std::cos(angle), std::sin(angle)) * radius;
    }
    return nudged;
}

namespace {

platform::Result<platform::JsonTree> ReadTemplate(const StageEntry& stage) {
    auto text = platform::CheckedFile::Read(stage.file, kMaxReadBytes);
    if (!text) return MakeError(text.ErrorMessage());
    return platform::JsonTree::Parse(stage.file.string(), *text);
}

}  // namespace

// Names the way a stage is cleared from its first Stage component. The order decides when several
// settings are present: flying comes before kiss, and kiss before stand. Without any of them the
// stage is taken to be cleared by check points.
std::string StageTool::Kind(const StageEntry& stage) const {
    auto doc = ReadTemplate(stage);
    if (!doc) return "unreadable";
    JsonValue components = doc->Root().Get("components");
    for (std::size_t i = 0; i < components.Size(); ++i) {
        JsonValue c = components.At(i);
        if (!c.Get("type").IsString() || c.Get("type").String() != "Stage") continue;
        // A flag counts only when it is present and a boolean true; a number or a text in its
        // place is taken as off.
        auto on = [&](const char* key) { return c.Get(key).IsBool() && c.Get(key).Bool(); };
        if (c.Get("superman").IsString()) return "flying";
        if (on("kissToClear")) return "kiss";
        if (on("standToClear")) return "stand";
        return "check points";
    }
    return "no Stage component";
}

// Takes the text from the first child that overrides the label of its panel. An unreadable
// template and one without such a text both give an empty string.
std::string StageTool::Instruction(const StageEntry& stage) const {
    auto doc = ReadTemplate(stage);
    if (!doc) return "";
    JsonValue children = doc->Root().Get("children");
    for (std::size_t i = 0; i < children.Size(); ++i) {
        JsonValue label = children.At(i).Get("set").Get("Panel/Label:Text").Get("text");
        if (label.IsString()) return label.String();
    }
    return "";
}

// Looks for lines of the form "name share nudge trials"; "01-reach 0.85 0.05 40" becomes "0.85 at
// nudge 0.05 (40 trials)". The file is only appended to, so the last match is the newest. Fields
// are split at spaces, which a stage's name therefore must not contain.
std::string StageTool::LastRobustness(const StageEntry& stage) const {
    std::ifstream in(resultsFile);
    std::string found;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string name;
        double share = 0, nudge = 0;
        int trials = 0;
        // Luck lines share the file but start with the word "luck", which is then compared with
        // the stage's name and does not match.
        if (fields >> name >> share >> nudge >> trials && name == stage.name)
            found = Format("%.2f at nudge %g", share, nudge) + " (" + std::to_string(trials) + " trials)";
    }
    return found;
}

// The order of the fields must stay the one LastRobustness reads. Older lines are kept as a
// history.
void StageTool::StoreRobustness(const StageEntry& stage, double share, float nudge, int trials) const {
    std::error_code ec;
    fs::create_directories(resultsFile.parent_path(), ec);
    std::ofstream out(resultsFile, std::ios::app);
    out << stage.name << ' ' << share << ' ' << nudge << ' ' << trials << '\n';
}

std::string StageTool::LastLuck(const StageEntry& stage) const {
    std::ifstream in(resultsFile);
    std::string found;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string word, name;
        double share = 0;
        int trials = 0;
        // The leading word tells these lines from the robustness lines, which have the same number
        // of fields.
        if (fields >> word >> name >> share >> trials && word == "luck" && name == stage.name)
            found = Format("%.2f", share) + " (" + std::to_string(trials) + " trials)";
    }
    return found;
}

// Writes the line that LastLuck reads, with "luck" in front. There is no nudge in it, since random
// poses do not start from a proof.
void StageTool::StoreLuck(const StageEntry& stage, double share, int trials) const {
    std::error_code ec;
    fs::create_directories(resultsFile.parent_path(), ec);
    std::ofstream out(resultsFile, std::ios::app);
    out << "luck " << stage.name << ' ' << share << ' ' << trials << '\n';
}

// Finds how much larger than the standard model the stage's character is, which RandomPose needs
// for its reaches. A scale set on the Player child wins over the one in the template it names. If
// neither sets one, or a file cannot be read, the result is 1.
float StageTool::ModelScale(const StageEntry& stage) const {
    auto doc = ReadTemplate(stage);
    if (!doc) return 1;
    // The armature's scale, set on the player or in the part it is made from.
    auto armatureScale = [](JsonValue node) -> std::optional<float> {
        JsonValue scale = node.Get("set").Get("Rig/Armature").Get("scale");
        if (scale.IsNumber()) return float(scale.Number());
        return std::nullopt;
    };
    JsonValue children = doc->Root().Get("children");
    for (std::size_t i = 0; i < children.Size(); ++i) {
        JsonValue child = children.At(i);
        if (!child.Get("name").IsString() || child.Get("name").String() != "Player") continue;
        if (auto own = armatureScale(child)) return *own;
        if (!child.Get("template").IsString()) return 1;
        // ReadTemplate uses nothing but the file of an entry, so this one is made up just to carry
        // the path. Template names come without the .json ending.
        StageEntry part{0, "", contentRoot / (child.Get("template").String() + ".json"), {}};
        auto partDoc = ReadTemplate(part);
        if (!partDoc) return 1;
        return armatureScale(partDoc->Root()).value_or(1.0f);
    }
    return 1;
}

namespace {

// `good` is separate from the verdict because the starting pose is meant to fail: "failed" is then
// the right outcome and gets no WRONG.
void PrintVerdict(const char* what, const ReplayResult& r, bool good) {
    const char* verdict = r.cleared ? "cleared" : r.verdict == "fail" ? "failed" : "none";
    std::printf("  %-10s %-8s frame %5lld  %6.2f s", what, verdict, r.frame, r.time);
    // A negative value means that no time from the pose to the verdict was measured.
    if (r.sincePlay >= 0) std::printf("  (%.2f s after the pose)", r.sincePlay);
    if (!good) std::printf("  WRONG%s%s", r.reason.empty() ? "" : ": ", r.reason.c_str());
    std::printf("\n");
}

// The drags of a script, "HandLeft by (0.10, 0.32), Head by (...)", to show what a lucky pose did.
std::string Drags(const game::PlayScript& script) {
    std::string text;
    for (const game::ScriptStep& step : script.steps) {
        if (step.kind != game::ScriptStep::Kind::Drag) continue;
        if (!text.empty()) text += ", ";
        text += std::string(game::LivePlayer::PartName(step.part)) + (step.relative ? " by " : " to ") +
                Format("(%.2f, %.2f)", step.to.x, step.to.y);
    }
    return text;
}

// Replays whose game never ran (the binary missing or being rebuilt): a share counted over them would
// be a figure for nothing.
int NotRun(const std::vector<ReplayResult>& results) {
    // The code -1 is the one RunProcess gives; a script that limber ran and ended with an error
    // does not count here.
    return int(std::count_if(results.begin(), results.end(),
                             [](const ReplayResult& r) { return r.exitCode == -1; }));
}

int ReportNotRun(int lost, int trials) {
    // Returns 1 so that a command can hand it straight on as its exit status.
    std::fprintf(stderr, "limber-stage: %d of %d replays could not run limber; no figure stored\n", lost,
                 trials);
    return 1;
}

// The check on the time avoids a division by zero when the clock has not moved.
double PerSecond(int count, std::chrono::steady_clock::time_point since) {
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
    return seconds > 0 ? count / seconds : 0;
}

}  // namespace

// Returns 2 for an unknown stage name, 1 when a stage fails or there are none, and 0 when all
// chosen stages hold.
int StageTool::Verify(const std::vector<std::string>& names, const std::vector<int>& fpsList,
                      int jobs) const {
    auto stages = Select(names);
    if (!stages) {
        std::cerr << "limber-stage: " << stages.ErrorMessage() << "\n";
        return 2;
    }
    // Without this a wrong content folder would give an empty list, and checking nothing would
    // look like success.
    if (stages->empty()) {
        std::cerr << "limber-stage: no stages in " << (contentRoot / "stages").string() << "\n";
        return 1;
    }
    std::vector<int> rates = fpsList.empty() ? std::vector<int>{60} : fpsList;
    int failed = 0;
    double wall = 0, game = 0;
    auto started = std::chrono::steady_clock::now();
    for (const StageEntry& stage : *stages) {
        auto proof = Proof(stage);
        // The proof must clear at every rate, its verdict as long after the pose as at the first; the
        // starting pose (a grip pressed and let go in place) must fail.
        std::vector<game::PlayScript> scripts(rates.size(), proof ? *proof : game::PlayScript{});
        // The starting pose goes last, which the r.back() below relies on, and runs at the first
        // rate. Rates of 30 and 60 thus give three replays: the proof at 30 and 60, and the
        // starting pose at 30.
        scripts.push_back(StartingPose(stage.number));
        std::vector<int> scriptRates = rates;
        scriptRates.push_back(rates.front());
        std::vector<ReplayResult> r = ReplayAll(stage, scripts, proof ? jobs : 1, scriptRates);
        std::printf("%s\n", stage.name.c_str());
        bool good = true;
        double first = -1;  // the verdict's time from the pose at the first rate
        for (std::size_t i = 0; i < rates.size(); ++i) {
            // With a bad proof the slots hold replays of empty scripts. They are replaced by blank
            // results that carry the proof's error, while the starting pose is still judged.
            if (!proof) {
                r[i] = ReplayResult();
                r[i].reason = proof.ErrorMessage();
            }
            bool ok = r[i].cleared;
            if (ok && first < 0) first = r[i].sincePlay;
            // Play should not depend on the frame rate, so a clear at another rate counts as wrong
            // when its time from the pose differs by more than kFrameRateSlack.
            if (ok && rates.size() > 1 && !(std::fabs(r[i].sincePlay - first) <= kFrameRateSlack)) {
                ok = false;
                r[i].reason =
                    Format("cleared %.2f s after the pose, but %.2f s after it", r[i].sincePlay, first) +
                    " at " + std::to_string(rates.front()) + " fps";
            }
            good = good && ok;
            std::string what = rates.size() > 1 ? "proof @" + std::to_string(rates[i]) : "proof";
            PrintVerdict(what.c_str(), r[i], ok);
        }
        // Not clearing is not enough: a replay that could not run or gave no verdict says nothing
        // about the starting pose.
        bool startGood = r.back().verdict == "fail";
        PrintVerdict("start", r.back(), startGood);
        for (const ReplayResult& one : r) {
            // Adds up the replays' own durations. With several jobs they overlap, so this sum can
            // exceed the elapsed time printed at the end.
            wall += one.wallSeconds;
            game += one.time;
        }
        if (!good || !startGood) ++failed;
    }
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf(
        "%zu stages, %d failed; %.2f s of play in %.2f s of replays (%.1fx real time), %.2f s in all\n",
        stages->size(), failed, game, wall, wall > 0 ? game / wall : 0.0, elapsed);
    return failed ? 1 : 0;
}

// Measures how often the proof still clears when its drags are a little off. The exit status tells
// whether the measurement worked, not whether the share is good: it is 0 even if no trial clears.
int StageTool::Robustness(const std::string& name, int trials, float nudge, unsigned seed, int jobs) const {
    auto stages = Select({name});
    if (!stages) {
        std::cerr << "limber-stage: " << stages.ErrorMessage() << "\n";
        return 2;
    }
    const StageEntry& stage = stages->front();
    auto proof = Proof(stage);
    if (!proof) {
        std::cerr << "limber-stage: " << proof.ErrorMessage() << "\n";
        return 1;
    }
    auto started = std::chrono::steady_clock::now();
    std::vector<game::PlayScript> scripts;
    // Each trial has its own seed, so one can be repeated alone: with seed 5, the line "trial 3"
    // comes from seed 7.
    for (int i = 0; i < trials; ++i) scripts.push_back(Nudged(*proof, nudge, seed + unsigned(i)));
    std::vector<ReplayResult> results = ReplayAll(stage, scripts, jobs);
    int cleared = 0;
    for (int i = 0; i < trials; ++i) {
        const ReplayResult& r = results[i];
        cleared += r.cleared ? 1 : 0;
        std::printf("trial %3d  %-8s frame %5lld  %6.2f s%s%s\n", i + 1, r.cleared ? "cleared" : "failed",
                    r.frame, r.time, r.cleared ? "" : "  ", r.cleared ? "" : r.reason.c_str());
    }
    double share = trials > 0 ? double(cleared) / trials : 0;
    std::printf("%s: %d of %d trials clear (%.2f) at nudge %g; %.1f trials a second\n", stage.name.c_str(),
                cleared, trials, share, nudge, PerSecond(trials, started));
    // Stops before storing, because a replay that never ran was counted above as one that did not
    // clear and would lower the share.
    if (int lost = NotRun(results)) return ReportNotRun(lost, trials);
    StoreRobustness(stage, share, nudge, trials);
    return 0;
}

// Measures how often a random pose clears the stage. Trials are played in rounds: the first holds
// all of them, and each later one just those whose press landed on another grip, drawn anew. The
// loop ends because a trial gets at most kMaxDraws draws.
int StageTool::Luck(const std::string& name, int trials, unsigned seed, int jobs) const {
    auto stages = Select({name});
    if (!stages) {
        std::cerr << "limber-stage: " << stages.ErrorMessage() << "\n";
        return 2;
    }
    const StageEntry& stage = stages->front();
    const float scale = ModelScale(stage);
    // A press that lands on another grip is no pose at all: that trial is drawn again.
    constexpr int kMaxDraws = 20;
    // Recognised by limber's exit code for a failed step together with the wording of its message.
    // If that wording changes, this must change too, or such trials would count as poses that did
    // not clear.
    auto landedElsewhere = [](const ReplayResult& r) {
        return r.exitCode == 3 && r.reason.find("the press on its grip") != std::string::npos;
    };
    auto started = std::chrono::steady_clock::now();
    std::vector<ReplayResult> results(trials);
    std::vector<int> draws(trials, 0);
    std::vector<int> pending(trials);
    for (int i = 0; i < trials; ++i) pending[i] = i;
    // Counts each replay including redraws, so 112 played for 100 trials means 12 were redrawn.
    int played = 0;
    while (!pending.empty()) {
        std::vector<game::PlayScript> scripts;
        for (int i : pending) scripts.push_back(RandomPose(stage.number, scale, seed, i, draws[i]));
        std::vector<ReplayResult> round = ReplayAll(stage, scripts, jobs);
        played += int(round.size());
        std::vector<int> again;
        for (std::size_t k = 0; k < pending.size(); ++k) {
            int i = pending[k];
            // The results of a round are in the order of pending, so k leads back to the trial's
            // own number. A redrawn trial overwrites its earlier result.
            results[i] = round[k];
            // The count goes up only after a press on another grip. Once a trial has a real pose
            // its draw number stays, and RandomPose can build the same script again for the
            // printout below.
            if (landedElsewhere(round[k]) && ++draws[i] < kMaxDraws) again.push_back(i);
        }
        pending = std::move(again);
    }
    int cleared = 0, undrawn = 0;
    for (int i = 0; i < trials; ++i) {
        const ReplayResult& r = results[i];
        cleared += r.cleared ? 1 : 0;
        // Trials that used up their draws still count among the trials, so they lower the share
        // slightly: 3 clears in 100 trials are 0.03 even if 2 of those were never drawn clear.
        undrawn += landedElsewhere(r) ? 1 : 0;
        // Ordinary fails are what is expected of random poses and are not printed; clears are
        // shown with their drags, and runs without a verdict with their reason.
        if (r.cleared || (r.verdict != "fail" && !landedElsewhere(r)))
            std::printf("trial %3d  %-10s frame %5lld  %6.2f s  %s\n", i + 1,
                        r.cleared ? "cleared" : "no verdict", r.frame, r.time,
                        r.cleared ? Drags(RandomPose(stage.number, scale, seed, i, draws[i])).c_str()
                                  : r.reason.c_str());
    }
    double share = trials > 0 ? double(cleared) / trials : 0;
    std::printf(
        "%s: %d of %d random poses clear (%.2f); %d redrawn, %d never drawn clear of other grips; "
        "%.1f trials a second\n",
        stage.name.c_str(), cleared, trials, share, played - trials, undrawn, PerSecond(played, started));
    if (int lost = NotRun(results)) return ReportNotRun(lost, trials);
    StoreLuck(stage, share, trials);
    return 0;
}

// Replays each proof one after another while listing, so the verdicts are fresh, whereas
// robustness and luck are the last stored figures. The status is 0 even when a proof fails; Verify
// is the command that reports failure.
int StageTool::List() const {
    std::vector<StageEntry> stages = Stages();
    for (const StageEntry& stage : stages) {
        std::string verdict = "no proof";
        // The proof stays in scope in the else branch, where its error tells a file that exists
        // but cannot be used from a stage that has no proof yet.
        if (auto proof = Proof(stage)) {
            ReplayResult r = Replay(stage, *proof);
            verdict = r.cleared ? Format("cleared at %.2f s", r.time) : "FAILED: " + r.reason;
        } else if (fs::exists(stage.proof)) {
            verdict = "bad proof: " + proof.ErrorMessage();
        }
        std::string robust = LastRobustness(stage), luck = LastLuck(stage);
        std::printf("%2d  %-16s %-12s \"%s\"\n    proof: %s; robustness: %s; luck: %s\n", stage.number,
                    stage.name.c_str(), Kind(stage).c_str(), Instruction(stage).c_str(), verdict.c_str(),
                    robust.empty() ? "not measured" : robust.c_str(),
                    luck.empty() ? "not measured" : luck.c_str());
    }
    return 0;
}

}  // namespace limber
