// limber-stage: replays each stage's proof in the real game (the limber binary, headless, from a fresh
// data folder), measures how robust a proof is to nudged drag targets, and lists the stage set.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/play/PlayScript.h"
#include "platform/core/Result.h"

namespace limber {

struct StageEntry {
    /// 1-based position in the stage list (the file names' order).
    int number = 0;
    /// File name without ".json" ("03-stand").
    std::string name;
    std::filesystem::path file;
    std::filesystem::path proof;
};

/// How one replay ended.
struct ReplayResult {
    bool cleared = false;
    /// "clear", "fail", or empty when neither came.
    std::string verdict;
    /// Frame and game seconds of the verdict (clear or fail); the end when there was none.
    long long frame = 0;
    double time = 0;
    /// Game seconds from the pose's submission (the "play" event) to the verdict; -1 without both. The
    /// judge alone decides it, so it matches at every frame rate (time also counts the script's frames).
    double sincePlay = -1;
    /// limber's exit code.
    int exitCode = 0;
    /// Why it did not clear (limber's message, or the verdict seen).
    std::string reason;
    /// Real seconds the replay took.
    double wallSeconds = 0;
};

class StageTool {
public:
    /// `limber`: the game binary; `contentRoot`: the content folder; `resultsFile`: where robustness
    /// figures are kept between runs.
    StageTool(std::filesystem::path limber, std::filesystem::path contentRoot,
              std::filesystem::path resultsFile);

    /// Every stage template in content/stages, in play order.
    std::vector<StageEntry> Stages() const;
    /// The stages named by number ("3"), name ("03-stand") or file; an error names the unknown one.
    platform::Result<std::vector<StageEntry>> Select(const std::vector<std::string>& names) const;

    /// Replays `script` for `stage` headless from a fresh data folder, at `fps` frames a second.
    ReplayResult Replay(const StageEntry& stage, const game::PlayScript& script, int fps = 60) const;
    /// Reads the stage's proof and checks that it plays that stage.
    platform::Result<game::PlayScript> Proof(const StageEntry& stage) const;
    /// Replays every script (each headless from its own fresh data folder; script i at fps[i] frames a
    /// second, 60 past the list's end), up to `jobs` at once; the results in the scripts' order.
    std::vector<ReplayResult> ReplayAll(const StageEntry& stage, const std::vector<game::PlayScript>& scripts,
                                        int jobs, const std::vector<int>& fps = {}) const;
    /// The proof with every drag target moved by a random offset of up to `nudge` units (in a disc).
    static game::PlayScript Nudged(const game::PlayScript& proof, float nudge, unsigned seed);
    /// How much the stage's player character is scaled against the standard model (the tall one 1.25).
    float ModelScale(const StageEntry& stage) const;

    /// "check points", "kiss", "stand" or "flying", and the instruction text, from the template.
    std::string Kind(const StageEntry& stage) const;
    std::string Instruction(const StageEntry& stage) const;

    /// The last robustness figure stored for the stage: "0.90 at nudge 0.03 (10 trials)"; empty if none.
    std::string LastRobustness(const StageEntry& stage) const;
    void StoreRobustness(const StageEntry& stage, double share, float nudge, int trials) const;
    /// The last luck figure stored for the stage: "0.04 (100 trials)"; empty if none.
    std::string LastLuck(const StageEntry& stage) const;
    void StoreLuck(const StageEntry& stage, double share, int trials) const;

    /// Runs `program` with `args` (no shell), stdout and stderr into `output`; its exit code, or -1 when it
    /// could not be run or did not exit.
    static int RunProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                          const std::filesystem::path& output);

    /// The commands; each prints its report and returns the exit code.
    /// Replays each stage's proof at each of `fps` (60 when empty), which must clear (with more than one
    /// rate, its verdict no more than kFrameRateSlack seconds after the pose from where it came at the
    /// first rate), and its starting pose, which must fail; up to `jobs` replays at once.
    int Verify(const std::vector<std::string>& names, const std::vector<int>& fps = {}, int jobs = 1) const;
    /// How far apart, in game seconds from the pose's submission, a verdict may come at two frame rates.
    static constexpr double kFrameRateSlack = 0.1;
    int Robustness(const std::string& name, int trials, float nudge, unsigned seed, int jobs) const;
    /// Plays `trials` random poses (RandomPose) and prints the share that clears.
    int Luck(const std::string& name, int trials, unsigned seed, int jobs) const;
    int List() const;

private:
    std::filesystem::path limber;
    std::filesystem::path contentRoot;
    std::filesystem::path resultsFile;
};

}  // namespace limber
