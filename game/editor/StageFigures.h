// The stage tool's measures of a saved stage, run as child processes on a worker thread so the editor's
// window stays responsive: the starting pose's verdict (the stage played with no pose change), the
// proof's robustness and, where the stage tool has it, luck. Refresh starts a new round (after a save);
// Text says what is known so far.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace game {

class StageFigures {
public:
    struct Options {
        /// The game and the stage tool.
        std::filesystem::path limber;
        std::filesystem::path stageTool;
        /// The stage's name for the stage tool ("07-flower") and its number in play order.
        std::string stageName;
        int stageNumber = 1;
        /// Where the starting pose's Body grip stands (world x, y): pressing it in place shows START.
        float bodyX = 0, bodyY = 1;
        int robustnessTrials = 10;
        float nudge = 0.03f;
        int luckTrials = 100;
    };

    explicit StageFigures(Options options);
    ~StageFigures();
    StageFigures(const StageFigures&) = delete;
    StageFigures& operator=(const StageFigures&) = delete;

    /// Measures again from the files as they are now; a round already running finishes first.
    void Refresh();
    /// Sets where the starting pose's Body grip stands, for the next round.
    void SetBodyStart(float x, float y);
    /// "start: fail · robustness 0.90 · luck 0.04", with "…" for what is still being measured.
    std::string Text() const;

    /// Runs `program` with `args` (no shell) and waits; its exit code (-1 when it could not run), its
    /// output (stdout and stderr) in `output`; `child`, when given, holds its process id while it runs.
    static int Run(const std::filesystem::path& program, const std::vector<std::string>& args,
                   std::string& output, std::atomic<pid_t>* child = nullptr);
    /// The share of a stage tool report ("... clear (0.90) ..."); empty when there is none.
    static std::string ShareIn(const std::string& report);

private:
    void Round(Options options);
    std::string StartingVerdict(const Options& options);

    Options options;
    mutable std::mutex mutex;
    std::thread worker;
    std::atomic<pid_t> child{0};
    bool again = false;
    bool running = false;
    bool stopping = false;
    std::string start = "…", robustness = "…", luck = "…";
};

}  // namespace game
