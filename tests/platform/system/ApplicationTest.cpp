/*
 * Exercises the static Application calls and the Countries table, mostly against the real machine:
 * real processes, environment variables and files. Opening addresses is the exception: the fixture
 * installs a launcher that records each argument list in launched, so a test can see what would
 * have been started. That launcher, the allowed prefixes and the reachability override are set
 * through static calls, so the fixture calls Application::Reset after each test. Refusals and
 * ignored prefixes are checked through the log lines they leave.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/Log.h"
#include "platform/system/Application.h"
#include "platform/system/Countries.h"

namespace fs = std::filesystem;
using platform::Application;
using platform::LogCapture;
using platform::NetworkReachability;

namespace {

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda captures the fixture and must not be called after the test object is gone.
        // Its empty Result counts as success, which OpenURL passes on as true.
        Application::SetLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return platform::Result<void>();
        });
    }
    void TearDown() override { Application::Reset(); }

    std::vector<std::vector<std::string>> launched;
};

TEST_F(ApplicationTest, AllowedAddressesReachTheOpenerAsOneArgument) {
    Application::SetAllowedAddressPrefixes({"market://details?id="});
    // Spaces, quotes, $(), backticks and semicolons must arrive unchanged, and the upper-case
    // scheme is accepted without being rewritten.
    const char* allowed[] = {
        "https://example.com/privacy/privacypolicy.htm",
        "http://example.com/a?b=c&d=e",
        "HTTPS://EXAMPLE.COM/",
        "mailto:someone@example.com?subject=Hi there",
        "https://example.com/it's \"quoted\" $(touch x); `y` | z",
        "market://details?id=com.example.game",
    };
    for (const char* url : allowed) {
        launched.clear();
        EXPECT_TRUE(Application::OpenURL(url)) << url;
        // An assertion, because launched[0] below would be out of range if nothing had been
        // recorded.
        ASSERT_EQ(launched.size(), 1u) << url;
        EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", url}));
    }
}

TEST_F(ApplicationTest, OtherAddressesAreRefusedWithALogLine) {
    Application::SetAllowedAddressPrefixes({"market://details?id="});
    const std::string refused[] = {
        "",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "-h",
        "--help https://example.com",
        " https://example.com",
        "https://",
        "httpsx://example.com",
        "https://example.com/\nsecond line",
        "market://other",
        "/usr/bin/xterm",
        std::string(9000, 'a').insert(0, "https://"),
    };
    for (const std::string& url : refused) {
        // A new capture per address, so the single expected line covers both calls: OpenURL and
        // IsAllowedAddress together log once.
        LogCapture log;
        EXPECT_FALSE(Application::OpenURL(url)) << url;
        EXPECT_FALSE(Application::IsAllowedAddress(url)) << url;
        ASSERT_EQ(log.Lines().size(), 1u) << url;
        EXPECT_EQ(log.Lines()[0].rfind("open address: refused \"", 0), 0u) << log.Lines()[0];
        // The address holding a line break must still give one log line, so the break cannot
        // appear raw in it.
        EXPECT_EQ(log.Lines()[0].find('\n'), std::string::npos);
    }
    EXPECT_TRUE(launched.empty());
}

TEST_F(ApplicationTest, StorePrefixesOfOtherSchemesAreIgnoredWithAWarning) {
    LogCapture log;
    Application::SetAllowedAddressPrefixes(
        {"file:", "javascript:", "--", "-", "storeapp://", "market://details?id=", "itms-apps://apps/id"});
    // Seven prefixes go in and two are kept, so five warnings are due, one per ignored entry.
    EXPECT_EQ(log.Lines().size(), 5u);
    EXPECT_TRUE(
        log.Contains("open address: store prefix \"file:\" ignored: only http, https and store "
                     "(market, itms-apps) addresses may be allowed"));
    // Each of these begins with one of the ignored prefixes and would match if that prefix had
    // been stored.
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "--help", "-x", "storeapp://x"})
        EXPECT_FALSE(Application::IsAllowedAddress(url)) << url;
    for (const char* url : {"market://details?id=com.example.game", "itms-apps://apps/id42"})
        EXPECT_TRUE(Application::IsAllowedAddress(url)) << url;
}

TEST_F(ApplicationTest, DefaultLauncherStartsTheProgramWithoutAShell) {
    std::string pattern = (fs::temp_directory_path() / "limber-app-XXXXXX").string();
    // mkdtemp replaces the X's in place, so from here on pattern holds the name of the created
    // folder.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // A shell would split this name at the semicolon and expand $(spaces); the file appears under
    // this exact name only if the path stays one argument.
    const fs::path made = fs::path(pattern) / "a file; with $(spaces)";
    ASSERT_TRUE(Application::StartDetached({"touch", made.string()}));
    // The child runs detached and may finish later, so poll for up to 200 x 10 ms = 2 s.
    for (int i = 0; i < 200 && !fs::exists(made); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(fs::exists(made));
    // A program that cannot be started is reported in the returned Result, even though the start
    // is detached.
    auto missing = Application::StartDetached({"limber-no-such-program"});
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.ErrorMessage().find("cannot start limber-no-such-program"), std::string::npos);
    fs::remove_all(pattern);
}

TEST_F(ApplicationTest, ReachabilityOverrideAnswersAndTheRealCheckRuns) {
    // Asked before any override is set. Either answer passes, as it depends on the machine's
    // network.
    NetworkReachability real = Application::InternetReachability();
    EXPECT_TRUE(real == NetworkReachability::NotReachable ||
                real == NetworkReachability::ReachableViaLocalAreaNetwork);
    Application::SetReachabilityOverride(NetworkReachability::NotReachable);
    EXPECT_EQ(Application::InternetReachability(), NetworkReachability::NotReachable);
    Application::SetReachabilityOverride(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Application::InternetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
}

TEST_F(ApplicationTest, FoldersFollowXdgAndTheContentFolder) {
    const char* saved = std::getenv("XDG_CACHE_HOME");
    // Copied because setenv may invalidate the pointer from getenv; afterwards saved only tells
    // whether the variable was set at all.
    std::string keep = saved ? saved : "";
    setenv("XDG_CACHE_HOME", "/tmp/limber-cache-home", 1);
    EXPECT_EQ(Application::TemporaryCachePath(), "/tmp/limber-cache-home/limber");
    // XDG base directories must be absolute, so a relative value is ignored rather than used.
    setenv("XDG_CACHE_HOME", "relative/ignored", 1);
    EXPECT_EQ(Application::TemporaryCachePath().find("relative"), std::string::npos);
    if (saved)
        setenv("XDG_CACHE_HOME", keep.c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
    EXPECT_TRUE(fs::is_regular_file(fs::path(Application::StreamingAssetsPath()) / "project.json"));
    EXPECT_FALSE(Application::PersistentDataPath().empty());
    EXPECT_EQ(Application::OperatingSystem().rfind("Linux ", 0), 0u);
    EXPECT_FALSE(Application::DeviceModel().empty());
}

TEST(CountriesTest, SystemListHasEnglishNamesByCode) {
    EXPECT_EQ(platform::Countries::NameOf("GB"), "United Kingdom");
    EXPECT_EQ(platform::Countries::NameOf("kr"), "South Korea");  // the common name where there is one
    // Unknown codes and three-letter codes give an empty name, not an error.
    EXPECT_EQ(platform::Countries::NameOf("XX"), "");
    EXPECT_EQ(platform::Countries::NameOf("GBR"), "");
    EXPECT_GT(platform::Countries::All().size(), 200u);
}

TEST(CountriesTest, MalformedListIsAnErrorNamingTheEntry) {
    // The process id keeps test runs going on at the same time from sharing the file.
    const fs::path file =
        fs::temp_directory_path() / ("limber-countries-" + std::to_string(getpid()) + ".json");
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"not json", "not valid JSON"},
        {"{}", "no \"3166-1\" list"},
        {R"({"3166-1": [{"alpha_2": "GB", "name": "United Kingdom"}, {"alpha_2": "G"}]})",
         "3166-1[1]: no two-letter \"alpha_2\" code"},
        {R"({"3166-1": [7]})", "3166-1[0]: not an object"},
    };
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Load reads it. Opening it also truncates the previous case's text.
        std::ofstream(file) << c.text;
        auto loaded = platform::Countries::Load(file.string());
        ASSERT_FALSE(loaded) << c.text;
        EXPECT_EQ(loaded.ErrorMessage(), file.string() + ": " + c.error);
    }
    fs::remove(file);
}

}  // namespace
