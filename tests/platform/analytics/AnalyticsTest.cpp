#include <gtest/gtest.h>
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
    ASSERT_TRUE(Analytics::SendProgressionEvent(ProgressionStatus::Complete, "Stage \"8\"\n"));
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["status"], "complete");
    EXPECT_EQ(lines[0]["name"], "Stage 7");
    EXPECT_EQ(lines[0]["event"], "progression");
    EXPECT_EQ(lines[0]["time"].get<std::string>().size(), std::string("2026-01-01T00:00:00.000Z").size());
    EXPECT_EQ(lines[1]["name"], "Stage \"8\"\n");
}

TEST_F(AnalyticsTest, EventsBeforeInitializeAreDroppedWithAWarning) {
    LogCapture log;
    EXPECT_FALSE(Analytics::SendProgressionEvent(ProgressionStatus::Complete, "Stage 1"));
    EXPECT_TRUE(log.Contains("Analytics: progression event \"Stage 1\" sent before Initialize"));
    EXPECT_FALSE(fs::exists(dir / Analytics::fileName));
}

TEST_F(AnalyticsTest, AFailedWriteIsLoggedAndReturned) {
    Analytics::Initialize();
    fs::create_directories(dir / Analytics::fileName);  // a folder where the file should be
    LogCapture log;
    auto sent = Analytics::SendProgressionEvent(ProgressionStatus::Complete, "Stage 2");
    EXPECT_FALSE(sent);
    EXPECT_TRUE(
        log.Contains("Analytics: " + (dir / Analytics::fileName).string() + ": cannot append the event"));
}

}  // namespace
}  // namespace platform
