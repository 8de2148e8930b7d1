// limber-stage verify [--fps N,N...] [STAGE...] | robustness STAGE --trials N --nudge D [--seed S] |
//              luck STAGE --trials N [--seed S] | list; every replaying command takes --jobs N.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ContentFolder.h"
#include "tools/limber-stage/StageTool.h"

namespace {

// Turns the command line into one StageTool call, whose result becomes the process's exit code.
// main settles which game binary to replay with, strips a leading --limber pair and takes the next
// word as the command. For the replaying commands ParseOptions then fills an Options from the
// remaining words, taking only the options that command allows. A bad command line goes through
// Usage and ends with exit code 2 before a command runs.
constexpr const char* kUsage =
    "usage: limber-stage [--limber FILE] COMMAND [--jobs N]\n"
    "  verify [--fps N,N...] [STAGE...]       replay the proofs, which must clear at each frame rate\n"
    "                                         (default 60) with verdicts that agree in time, and the\n"
    "                                         starting poses, which must fail (every stage when none is "
    "named)\n"
    "  robustness STAGE --trials N --nudge D  replay the proof N times with every drag target moved by\n"
    "             [--seed S]                  up to D units; print the share that clears\n"
    "  luck STAGE --trials N [--seed S]       play N random poses (one to three grips dragged to random\n"
    "                                         points within reach); print the share that clears\n"
    "  list                                   every stage: kind, instruction, proof, robustness and luck\n"
    "A STAGE is its number (3), its name (03-stand) or its file. --jobs: replays run at once (default:\n"
    "the number of processors).\n";

int Usage(const std::string& why) {
    std::cerr << "limber-stage: " << why << "\n" << kUsage;
    return 2;
}

// True only when the whole text is one number: from_chars stops at the first character that
// doesn't fit, so "3x" reads 3 but ends short and is refused. `out` may already be changed by
// then, so callers must not use it after false.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

struct Options {
    std::vector<std::string> stages;
    // 0 means not given, since ParseOptions accepts nothing below 1.
    int trials = 0;
    // Negative means not given, because 0 is a valid nudge.
    float nudge = -1;
    unsigned seed = 1;
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    int jobs = int(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<int> fps;
};

// "20,30,60,144" into rates; false when one is not a whole number from 1 to 1000.
bool ParseRates(std::string_view list, std::vector<int>& rates) {
    // `<=` lets the empty piece after a trailing comma be seen and refused: "20," has size 3, so
    // start 3 still runs. In "20,30" the last piece ends at 5, start becomes 6 and the loop stops.
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t comma = std::min(list.find(',', start), list.size());
        int rate = 0;
        if (!ParseNumber(list.substr(start, comma - start), rate) || rate < 1 || rate > 1000) return false;
        // Appends, so a repeated --fps adds to the earlier rates, and the order typed is kept;
        // Verify compares against the first.
        rates.push_back(rate);
        start = comma + 1;
    }
    return true;
}

// Options after the command; an error text when one is bad or not taken by the command.
std::string ParseOptions(const std::vector<std::string>& rest, bool takesTrials, bool takesNudge,
                         Options& o) {
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const std::string& a = rest[i];
        // An option that is the last word matches no branch below and ends up as "unknown or
        // incomplete".
        bool hasValue = i + 1 < rest.size();
        if (a == "--trials" && takesTrials && hasValue) {
            // `++i` steps onto the value, so the loop doesn't take it for a stage name next.
            if (!ParseNumber(rest[++i], o.trials) || o.trials < 1 || o.trials > 10000)
                return "--trials needs a whole number from 1 to 10000";
        } else if (a == "--nudge" && takesNudge && hasValue) {
            // Written as a negated range so that "nan", which from_chars accepts, fails too.
            if (!ParseNumber(rest[++i], o.nudge) || !(o.nudge >= 0 && o.nudge <= 10))
                return "--nudge needs a distance in units from 0 to 10";
        } else if (a == "--seed" && takesTrials && hasValue) {
            if (!ParseNumber(rest[++i], o.seed)) return "--seed needs a whole number";
        } else if (a == "--fps" && !takesTrials && hasValue) {
            if (!ParseRates(rest[++i], o.fps))
                return "--fps needs frame rates from 1 to 1000, comma-separated (got \"" + rest[i] + "\")";
        } else if (a == "--jobs" && hasValue) {
            if (!ParseNumber(rest[++i], o.jobs) || o.jobs < 1 || o.jobs > 256)
                return "--jobs needs a whole number from 1 to 256";
        } else if (a.rfind("--", 0) == 0) {
            return "unknown or incomplete option \"" + a + "\"";
        } else {
            o.stages.push_back(a);
        }
    }
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The game beside this tool (an installed or moved pair), else the one this build made.
    std::filesystem::path limber = platform::ExecutableFolder() / "limber";
    std::error_code ec;
    // An error while checking also lands here, since the error_code overload doesn't throw.
    if (!std::filesystem::is_regular_file(limber, ec)) limber = LIMBER_BINARY;
    if (args.size() >= 2 && args[0] == "--limber") {
        limber = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty()) return Usage("needs a command");
    if (args[0] == "--help" || args[0] == "-h") {
        std::cout << kUsage;
        return 0;
    }
    // The results file sits beside the chosen binary, so --limber also switches which stored
    // figures are used.
    limber::StageTool tool(limber, platform::AssetDatabase::Root(),
                           limber.parent_path() / "limber-stage-results.txt");
    const std::string& command = args[0];
    std::vector<std::string> rest(args.begin() + 1, args.end());
    Options o;
    if (command == "verify") {
        if (auto bad = ParseOptions(rest, false, false, o); !bad.empty()) return Usage(bad);
        return tool.Verify(o.stages, o.fps, o.jobs);
    }
    if (command == "list") return rest.empty() ? tool.List() : Usage("list takes no arguments");
    if (command == "robustness" || command == "luck") {
        bool robustness = command == "robustness";
        if (auto bad = ParseOptions(rest, true, robustness, o); !bad.empty()) return Usage(bad);
        // Nudge is tested for robustness only; for luck it stays at -1 because --nudge is refused.
        if (o.stages.size() != 1 || o.trials == 0 || (robustness && o.nudge < 0))
            return Usage(robustness ? "robustness needs STAGE --trials N --nudge D"
                                    : "luck needs STAGE --trials N");
        return robustness ? tool.Robustness(o.stages[0], o.trials, o.nudge, o.seed, o.jobs)
                          : tool.Luck(o.stages[0], o.trials, o.seed, o.jobs);
    }
    return Usage("unknown command \"" + command + "\"");
}
