/*
 * Checks the analytics log on the real file system: events sent through the static Analytics
 * interface are read back from the file as JSON lines. Analytics keeps its state across tests in
 * one process, so the fixture resets it and points it at an empty folder before each test. The
 * later tests put obstacles in the way (a folder, a pipe, a half-written line, a file size limit)
 * and expect a returned failure and a log message, with the file still readable line by line.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/analytics/Analytics.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folder. The folder is only removed here, not made, so the first event sent has
        // to create it.
        dir = fs::temp_directory_path() / ("limber-analytics-" + std::to_string(getpid()));
        fs::remove_all(dir);
        Analytics::Reset();
        Analytics::SetDir(dir.string());
    }
    void TearDown() override {
        Analytics::SetDir("");
        Analytics::Reset();
        fs::remove_all(dir);
    }
    // Reads from the current value of dir, so a test that changes dir reads the new folder. A
    // missing file gives an empty list; a line that is not whole JSON makes parse throw and fails
    // the test.
    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(dir / Analytics::fileName);
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    fs::path dir;
};

TEST_F(AnalyticsTest, EachProgressionEventIsOneJsonLine) {
    Analytics::Initialize();
    Analytics::Initialize();  // a second start changes nothing
    ASSERT_TRUE(Analytics::SendProgressionEvent(ProgressionStatus::Complete, "Stage 7"));
    // The quotes and the line break in the name must be escaped: a raw line break would split the
    // event over two lines and the count below would be wrong.
    ASSERT_TRUE(Analytics::SendProgressionEvent(ProgressionStatus::Complete, "Stage \"8\"\n"));
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["status"], "complete");
    EXPECT_EQ(lines[0]["name"], "Stage 7");
    EXPECT_EQ(lines[0]["event"], "progression");
    // The time differs on every run, so only its length is compared: 24 characters, down to
    // milliseconds and the closing Z.
    EXPECT_EQ(lines[0]["time"].get<std::string>().size(), std::string("2026-01-01T00:00:00.000Z").size());
    EXPECT_EQ(lines[1]["name"], "Stage \"8\"\n");
}

// Each line is the compact JSON dump of its object, keys sorted, whatever the name holds; a readers'
// byte-for-byte expectation (and older files) stay valid.
TEST_F(AnalyticsTest, ALineIsTheCompactDumpOfItsObjectForAnyName) {
    Analytics::Initialize();
    const std::string names[] = {"Stage 1",
                                 "",
                                 "Stage \"2\"",
                                 "back\\slash /",
                                 "tab\there\x01",
                                 "\xC3\x89tape \xE2\x9C\x93",
                                 "bad \xFF utf-8 \xE2\x9C"};
    for (const std::string& name : names)
        ASSERT_TRUE(Analytics::SendProgressionEvent(ProgressionStatus::Fail, name));
    std::ifstream in(dir / Analytics::fileName);
    std::size_t count = 0;
    for (std::string line; std::getline(in, line); ++count) {
        nlohmann::json event = nlohmann::json::parse(line);
        // Parsing the line and dumping it again gives the library's own compact form with sorted
        // keys, so any difference in spacing, key order or escaping shows up.
        EXPECT_EQ(line, event.dump()) << "name " << count;
        // The seventh name (index 6) is not valid UTF-8 and cannot come back from JSON unchanged,
        // so for it only the form of the line and the status are checked.
        if (count < 6) EXPECT_EQ(event["name"], names[count]);
        EXPECT_EQ(event["status"], "fail");
    }
    // Without the count, a missing or short file would pass, since the loop would simply check
    // fewer lines.
    EXPECT_EQ(count, std::size(names));
}

TEST_F(AnalyticsTest, EventsFollowTheFolderWhenItChanges) {
    Analytics::Initialize();
    ASSERT_TRUE(Analytics::SendProgressionEvent(ProgressionStatus::Complete, "Stage 1"));
    const fs::path first = dir;
    // The new folder lies inside the first and does not exist yet; sending has to create it.
    dir = first / "other";
    Analytics::SetDir(dir.string());
    ASSERT_TRUE(Analytics::SendProgressionEvent(ProgressionStatus::Complete, "Stage 2"));
    auto moved = Lines();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0]["name"], "Stage 2");
    // Going back must append to the old file, which then holds Stage 1 and Stage 3. It also leaves
    // dir at the outer folder, so TearDown removes both.
    dir = first;
    Analytics::SetDir(dir.string());
    ASSERT_TRUE(Analytics::SendProgressionEvent(ProgressionStatus::Complete, "Stage 3"));
    EXPECT_EQ(Lines().size(), 2u);
}

TEST_F(AnalyticsTest, EventsBeforeInitializeAreDroppedWithAWarning) {
    LogCapture log;
    EXPECT_FALSE(Analytics::SendProgressionEvent(ProgressionStatus::Complete, "Stage 1"));
    EXPECT_TRUE(log.Contains("Analytics: progression event \"Stage 1\" sent before Initialize"));
    // A dropped event leaves no trace on disk, not even an empty file.
    EXPECT_FALSE(fs::exists(dir / Analytics::fileName));
}

TEST_F(AnalyticsTest, AFailedWriteIsLoggedAndReturned) {
    Analytics::Initialize();
    fs::create_directories(dir / Analytics::fileName);  // a folder where the file should be
    LogCapture log;
    auto sent = Analytics::SendProgressionEvent(ProgressionStatus::Complete, "Stage 2");
    EXPECT_FALSE(sent);
    EXPECT_TRUE(log.Contains("Analytics: cannot append the event: " + (dir / Analytics::fileName).string() +
                             ": is a directory, not a file"));
}

TEST_F(AnalyticsTest, ATornLastLineIsEndedAndAWriteCutShortIsTakenBack) {
    Analytics::Initialize();
    fs::create_directories(dir);
    const fs::path file = dir / Analytics::fileName;
    // The text has no line break at its end. The temporary stream closes at the end of this
    // statement, so the bytes are in the file before the next event is sent.
    std::ofstream(file) << R"({"time": "2026-01-01T00:00:00.000Z", "event": "progr)";  // a kill mid-line
    ASSERT_TRUE(Analytics::SendProgressionEvent(ProgressionStatus::Complete, "Stage 3"));
    // Read as plain text because Lines() would throw on the torn first line.
    std::vector<std::string> lines;
    {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    // Two lines mean the torn one was ended first; otherwise Stage 3 would have been glued onto it
    // and lost.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["name"], "Stage 3");
    // Starts again with a file of whole lines, so that Lines() can parse all of it at the end.
    fs::remove(file);
    ASSERT_TRUE(Analytics::SendProgressionEvent(ProgressionStatus::Complete, "Stage 3"));

    // The file may grow by 20 bytes only: the next line is cut short, taken back and reported, and the
    // game goes on (the limit's signal would otherwise end it).
    EXPECT_EXIT(
        {
            auto before = fs::file_size(file);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            rlimit tight = limit;
            tight.rlim_cur = before + 20;
            setrlimit(RLIMIT_FSIZE, &tight);
            LogCapture log;
            bool refused = !Analytics::SendProgressionEvent(ProgressionStatus::Complete, "Stage 4");
            setrlimit(RLIMIT_FSIZE, &limit);
            bool takenBack = fs::file_size(file) == before;
            bool logged = log.Lines().size() == 1 && log.Lines()[0].find("bytes fit") != std::string::npos;
            bool next = bool(Analytics::SendProgressionEvent(ProgressionStatus::Complete, "Stage 5"));
            std::exit(refused && takenBack && logged && next ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // The block above ran in a child process, so its size limit and exit did not touch this one,
    // but its writes are in the shared file: Stage 3 from here, then Stage 5 from the child, and
    // nothing of Stage 4.
    auto events = Lines();  // every line whole
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1]["name"], "Stage 5");
}

TEST_F(AnalyticsTest, APipeInPlaceOfTheLogIsRefusedWithoutWaiting) {
    Analytics::Initialize();
    fs::create_directories(dir);
    const fs::path file = dir / Analytics::fileName;
    // Opening a pipe for writing normally blocks until someone reads it. Nobody does here, so a
    // plain open would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    LogCapture log;
    EXPECT_FALSE(Analytics::SendProgressionEvent(ProgressionStatus::Complete, "Stage 6"));
    EXPECT_TRUE(
        log.Contains("Analytics: cannot append the event: " + file.string() + ": is a pipe, not a file"));
}

}  // namespace
}  // namespace platform
