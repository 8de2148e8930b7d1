// limber-stage verify [STAGE...] | robustness STAGE --trials N --nudge D [--seed S] | list
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ContentFolder.h"
#include "tools/limber-stage/StageTool.h"

namespace {

constexpr const char* kUsage =
    "usage: limber-stage [--limber FILE] COMMAND\n"
    "  verify [--fps N,N...] [STAGE...]       replay the proofs (every stage when none is named) at each\n"
    "                                         frame rate (default 60); the verdicts must agree in time\n"
    "  robustness STAGE --trials N --nudge D  replay the proof N times with every drag target moved by\n"
    "             [--seed S]                  up to D units; print the share that clears\n"
    "  list                                   every stage: kind, instruction, proof and robustness\n"
    "A STAGE is its number (3), its name (03-stand) or its file.\n";

int Usage(const std::string& why) {
    std::cerr << "limber-stage: " << why << "\n" << kUsage;
    return 2;
}

template <class T>
bool ParseNumber(std::string_view text, T& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The game beside this tool (an installed or moved pair), else the one this build made.
    std::filesystem::path limber = platform::ExecutableFolder() / "limber";
    std::error_code ec;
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
    limber::StageTool tool(limber, platform::AssetDatabase::Root(),
                           limber.parent_path() / "limber-stage-results.txt");
    const std::string& command = args[0];
    std::vector<std::string> rest(args.begin() + 1, args.end());
    if (command == "verify") {
        std::vector<int> fps;
        std::vector<std::string> names;
        for (std::size_t i = 0; i < rest.size(); ++i) {
            if (rest[i] != "--fps") {
                if (rest[i].rfind("--", 0) == 0) return Usage("unknown option \"" + rest[i] + "\"");
                names.push_back(rest[i]);
                continue;
            }
            if (i + 1 >= rest.size()) return Usage("--fps needs frame rates, e.g. 20,30,60,144");
            std::string_view list = rest[++i];
            for (std::size_t start = 0; start <= list.size();) {
                std::size_t comma = std::min(list.find(',', start), list.size());
                int rate = 0;
                if (!ParseNumber(list.substr(start, comma - start), rate) || rate < 1 || rate > 1000)
                    return Usage("--fps needs frame rates from 1 to 1000, comma-separated (got \"" +
                                 std::string(list) + "\")");
                fps.push_back(rate);
                start = comma + 1;
            }
        }
        return tool.Verify(names, fps);
    }
    if (command == "list") return rest.empty() ? tool.List() : Usage("list takes no arguments");
    if (command == "robustness") {
        std::string stage;
        int trials = 0;
        float nudge = -1;
        unsigned seed = 1;
        for (std::size_t i = 0; i < rest.size(); ++i) {
            const std::string& a = rest[i];
            bool hasValue = i + 1 < rest.size();
            if (a == "--trials" && hasValue) {
                if (!ParseNumber(rest[++i], trials) || trials < 1 || trials > 10000)
                    return Usage("--trials needs a whole number from 1 to 10000");
            } else if (a == "--nudge" && hasValue) {
                if (!ParseNumber(rest[++i], nudge) || !(nudge >= 0 && nudge <= 10))
                    return Usage("--nudge needs a distance in units from 0 to 10");
            } else if (a == "--seed" && hasValue) {
                if (!ParseNumber(rest[++i], seed)) return Usage("--seed needs a whole number");
            } else if (a.rfind("--", 0) == 0) {
                return Usage("unknown or incomplete option \"" + a + "\"");
            } else if (stage.empty()) {
                stage = a;
            } else {
                return Usage("robustness takes one stage");
            }
        }
        if (stage.empty() || trials == 0 || nudge < 0)
            return Usage("robustness needs STAGE --trials N --nudge D");
        return tool.Robustness(stage, trials, nudge, seed);
    }
    return Usage("unknown command \"" + command + "\"");
}
