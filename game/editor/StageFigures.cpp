/*
 * Measures a saved stage by running two programs as child processes on a worker thread, and keeps
 * the results as short strings for display. Refresh starts the worker or, during a round, asks for
 * one more. Round then takes the starting pose's verdict, the robustness and the luck in that
 * order, storing each as soon as it is known. One mutex guards those strings, the options and the
 * flags, and it is not held while a child process runs, so Text can be called during a measure.
 */
#include "game/editor/StageFigures.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "game/editor/JsonSource.h"
#include "platform/core/CheckedFile.h"

extern char** environ;

namespace game {

namespace fs = std::filesystem;

namespace {

// The whole file; empty when it cannot be read.
std::string ReadAll(const std::filesystem::path& path) {
    // A failed read and an empty file look the same to the callers, which treat both as no result.
    auto text = platform::CheckedFile::Read(path, std::size_t(1) << 24);
    return text ? std::move(text).Value() : std::string();
}

// The last line a tool wrote, for a figure that could not be measured.
std::string LastLine(const std::string& output) {
    std::string last;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) last = line;
    // Counted in bytes: a line of 70 comes back as its first 60 and three dots, one of exactly 60
    // unchanged.
    constexpr std::size_t kShown = 60;
    return last.size() > kShown ? last.substr(0, kShown) + "..." : last;
}

}  // namespace

StageFigures::StageFigures(Options options) : options(std::move(options)) {}

StageFigures::~StageFigures() {
    {
        // The lock ends with this block, before the join: the worker needs the mutex to store its
        // result and see the stop flag.
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
        again = false;
    }
    // A measure under way is of no more use: its process is ended rather than waited for.
    if (pid_t pid = child; pid > 0) kill(pid, SIGTERM);
    if (worker.joinable()) worker.join();
}

// A round under way keeps the copy of the options it began with, so a new position counts only
// from the next round. Call this before Refresh for it to apply to the round that Refresh starts.
void StageFigures::SetBodyStart(float x, float y) {
    std::lock_guard<std::mutex> lock(mutex);
    options.bodyX = x;
    options.bodyY = y;
}

void StageFigures::Refresh() {
    std::lock_guard<std::mutex> lock(mutex);
    if (running) {
        // A flag, not a count: three calls during one round lead to a single further round.
        again = true;
        return;
    }
    if (worker.joinable()) worker.join();  // finished: its last figures are in
    running = true;
    start = robustness = luck = "…";
    // The options are copied while the mutex is held, so the worker can read its copy without
    // locking.
    worker = std::thread([this, copy = options] { Round(copy); });
}

std::string StageFigures::Text() const {
    std::lock_guard<std::mutex> lock(mutex);
    return "start: " + start + " \xc2\xb7 robustness " + robustness + " \xc2\xb7 luck " + luck;
}

int StageFigures::Run(const fs::path& program, const std::vector<std::string>& args, std::string& output,
                      std::atomic<pid_t>* child) {
    // Must be a writable array: mkstemp puts the real name in place of the X's, and that name is
    // used below to read and remove the file.
    char pattern[] = "/tmp/limber-editor-run-XXXXXX";
    int fd = mkstemp(pattern);
    if (fd < 0) return -1;
    // argv needs writable char pointers, which the const arguments cannot give. The copies and the
    // name must stay alive and unchanged until the spawn, as argv only points into them.
    std::vector<std::string> copies = args;
    std::string name = program.string();
    std::vector<char*> argv{name.data()};
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both streams share one descriptor and so one file offset, which makes their output follow on
    // instead of overwriting each other.
    posix_spawn_file_actions_adddup2(&actions, fd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fd, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    // The program is taken as a path, without a search through PATH.
    int spawned = posix_spawn(&pid, name.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fd);
    if (child && spawned == 0) *child = pid;
    int status = 0;
    // Only a normal exit gives the program's own code. A failed spawn and a process ended by a
    // signal, such as the destructor's SIGTERM, both give -1.
    int code =
        spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (child) *child = 0;
    output = ReadAll(pattern);
    unlink(pattern);
    return code;
}

// The last match counts, so earlier progress lines do not matter. In "9 of 10 trials clear (0.90)"
// the position moves 7 characters past "clear (" and the text up to the bracket, "0.90", is
// returned. Anything but digits and dots inside the brackets gives an empty string.
std::string StageFigures::ShareIn(const std::string& report) {
    // The stage tool's summary line: "... trials clear (0.90) ..." or "... random poses clear (0.04); ...".
    std::size_t at = report.rfind("clear (");
    if (at == std::string::npos) return {};
    at += 7;
    std::size_t end = report.find(')', at);
    std::string inside = end == std::string::npos ? "" : report.substr(at, end - at);
    return !inside.empty() && inside.find_first_not_of("0123456789.") == std::string::npos ? inside : "";
}

std::string StageFigures::StartingVerdict(const Options& o) {
    char pattern[] = "/tmp/limber-editor-start-XXXXXX";
    if (!mkdtemp(pattern)) return "not measured (no temporary folder)";
    fs::path dir = pattern;
    // Pressing the body grip in place and letting go shows START without changing the pose.
    std::string script = "{ \"stage\": " + std::to_string(o.stageNumber) +
                         ", \"steps\": [ { \"waitFor\": \"posing\", \"timeout\": 10 }, { \"wait\": 0.3 },"
                         " { \"drag\": \"Body\", \"to\": [" +
                         JsonSource::Number(o.bodyX) + ", " + JsonSource::Number(o.bodyY) +
                         "], \"seconds\": 0.05 }, { \"tap\": \"StartButton\" }, { \"waitFor\": \"clear\", "
                         "\"timeout\": 10 } ] }";
    std::ofstream(dir / "start.json") << script;
    std::string output;
    int code = Run(o.limber,
                   {"--headless", "--scene", "scenes/main.json", "--data-dir", (dir / "data").string(),
                    "--input", (dir / "start.json").string(), "--events", (dir / "events.jsonl").string()},
                   output);
    // Read before the folder goes, as the events file lies inside it.
    std::string events = ReadAll(dir / "events.jsonl");
    std::error_code ec;
    fs::remove_all(dir, ec);
    // The verdict comes from the events, not the exit code. Both spacings of the JSON are
    // accepted, and a clear is looked for first, so it wins over a fail in the same file.
    if (events.find("\"event\": \"clear\"") != std::string::npos ||
        events.find("\"event\":\"clear\"") != std::string::npos)
        return "CLEARS";
    if (events.find("\"fail\"") != std::string::npos) return "fails";
    return "not measured (" + (code == -1 ? std::string("limber did not run") : LastLine(output)) + ")";
}

void StageFigures::Round(Options o) {
    for (;;) {
        std::string verdict = StartingVerdict(o);
        {
            std::lock_guard<std::mutex> lock(mutex);
            start = verdict;
            if (stopping) break;
        }
        std::string output;
        int code = Run(o.stageTool,
                       {"robustness", o.stageName, "--trials", std::to_string(o.robustnessTrials), "--nudge",
                        JsonSource::Number(o.nudge)},
                       output, &child);
        std::string share = ShareIn(output);
        {
            std::lock_guard<std::mutex> lock(mutex);
            // A share found in the output is shown whatever the exit code. Without one, -1 means
            // no normal exit, and any other code shows the tool's last line, as in "- (unknown
            // stage)".
            robustness = !share.empty() ? share
                         : code == -1   ? "not measured"
                                        : "- (" + LastLine(output) + ")";
            if (stopping) break;
        }
        code =
            Run(o.stageTool, {"luck", o.stageName, "--trials", std::to_string(o.luckTrials)}, output, &child);
        share = ShareIn(output);
        {
            std::lock_guard<std::mutex> lock(mutex);
            // A stage tool without the command says so; that is no figure, not a failure.
            luck = !share.empty() ? share : "-";
            if (stopping || !again) {
                running = false;
                break;
            }
            again = false;
            // Takes the options afresh, so a body position set during the last round is used in
            // this one.
            o = options;
            start = robustness = luck = "…";
        }
    }
    std::lock_guard<std::mutex> lock(mutex);
    running = false;
}

}  // namespace game
