// The house-ad manager's load against a loopback server: the version stamp against the cached list's date,
// offline starts, cut-off downloads and the server's fault modes; and which list and app it chooses.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "standard/ads/HouseAdManager.h"
#include "standard/frame/PlayerPrefsManager.h"
#include "tests/standard/ads/HouseAdFixture.h"

namespace {

using standard::DateTime;
using standard::HouseAdManager;
using standard::PlayerPrefsManager;
using tools::WebFault;

// A manager fixture that counts how often the end-of-load action fires. Tests wait on that count
// rather than on LoadedNativeData, because the two can disagree: an offline start loads a list
// without the action, and an unreadable stamp fires the action without a list.
class HouseAdManagerTest : public limber::testing::HouseAdFixture {
protected:
    // The base SetUp ends with ResetRunState, which drops earlier handlers, so the counter has to
    // subscribe after it.
    void SetUp() override {
        HouseAdFixture::SetUp();
        HouseAdManager::LoadNativeDataEndAction += [this] { ++endOfLoads; };
    }
    std::vector<std::string> BoostNames() const { return Names(HouseAdManager::NativeBoostDatas); }
    std::vector<std::string> NormalNames() const { return Names(HouseAdManager::NativeNormalDatas); }
    // Collects the display names, which ListOf builds as "Game " plus the short name: an entry
    // "old1" comes back as "Game old1".
    static std::vector<std::string> Names(const std::vector<standard::HouseAdNativeData>& list) {
        std::vector<std::string> names;
        for (const auto& data : list) names.push_back(data.gameName);
        return names;
    }
    int endOfLoads = 0;
};

// The stored date is 15 March 2021, 10:00. A stamp of 09 or 10 that day is not newer, so the
// cached list serves; 21.03.16 reads as midnight of the 16th and is newer, so the list is fetched.
// In the last case the stamp is older, but with no cached file the list is fetched anyway and the
// stored date moves back to 09:00.
TEST_F(HouseAdManagerTest, TheStampDecidesBetweenTheCachedListAndADownload) {
    struct Case {
        const char* stamp;
        bool cached;
        bool downloads;
        DateTime storedAfter;
    };
    const DateTime stored{2021, 3, 15, 10, 0, 0};
    const Case cases[] = {
        {"21.03.15.09\tignored", true, false, stored},
        {"21.03.15.10", true, false, stored},
        {"21.03.16\r\nmore", true, true, {2021, 3, 16, 0, 0, 0}},
        {"21.03.15.09", false, true, {2021, 3, 15, 9, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stamp);
        HouseAdManager::ResetRunState();
        // The reset has dropped the handler from SetUp or from the previous case; adding it once
        // per round is what lets the check below expect exactly one call.
        HouseAdManager::LoadNativeDataEndAction += [this] { ++endOfLoads; };
        endOfLoads = 0;
        // Earlier cases leave a cached list behind, which would hide the missing-file condition of
        // the last case.
        std::filesystem::remove(CachedListPath());
        PlayerPrefsManager::UpdateLastHouseAdNativeDate(stored);
        if (c.cached) CacheList(ListOf({"cached"}));
        server.SetBody(kStampPath, c.stamp);
        server.SetBody(kListPath, ListOf({"bserved", "served"}));
        // The server's hit count runs on across cases, so each case measures the difference.
        int listHitsBefore = server.Hits(kListPath);

        auto& manager = MakeManager();
        ASSERT_TRUE(StepUntil([&] { return endOfLoads > 0; }));
        EXPECT_EQ(server.Hits(kListPath) - listHitsBefore, c.downloads ? 1 : 0);
        EXPECT_TRUE(HouseAdManager::LoadedNativeData);
        EXPECT_EQ(NormalNames(), std::vector<std::string>{c.downloads ? "Game served" : "Game cached"});
        EXPECT_EQ(PlayerPrefsManager::LastUpdateHouseAdNative(), c.storedAfter);
        // The cache holds the served text unchanged, both sections included, so the whole text is
        // compared and not just the parsed names.
        EXPECT_EQ(CachedList(), c.downloads ? ListOf({"bserved", "served"}) : ListOf({"cached"}));
        EXPECT_EQ(endOfLoads, 1);
        scene.Destroy(manager.GetNode());
        Step();
    }
}

TEST_F(HouseAdManagerTest, AnOfflineStartUsesTheCachedListAndTheWebListReplacesIt) {
    PlayerPrefsManager::UpdateLastHouseAdNativeDate({2021, 1, 1, 0, 0, 0});
    CacheList(ListOf({"bold", "old1", "old2"}));
    server.SetBody(kStampPath, "21.06.01");
    server.SetBody(kListPath, ListOf({"bnew", "new1"}));
    platform::Application::SetReachabilityOverride(platform::NetworkReachability::NotReachable);
    MakeManager();
    // One frame is enough here: the cached list is read without waiting for any answer from the
    // network.
    Step();
    EXPECT_TRUE(HouseAdManager::LoadedNativeData);
    EXPECT_EQ(NormalNames(), (std::vector<std::string>{"Game old1", "Game old2"}));
    EXPECT_EQ(endOfLoads, 0);  // widgets hear of the list when the web load ends
    Step(120);
    EXPECT_EQ(server.Hits(kStampPath), 0);

    // The same manager is still waiting, so restoring the connection starts the web load without a
    // new node or a reset.
    platform::Application::SetReachabilityOverride(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    ASSERT_TRUE(StepUntil([&] { return endOfLoads > 0; }));
    // Replaced, not appended to.
    EXPECT_EQ(BoostNames(), std::vector<std::string>{"Game bnew"});
    EXPECT_EQ(NormalNames(), std::vector<std::string>{"Game new1"});
    EXPECT_EQ(PlayerPrefsManager::LastUpdateHouseAdNative(), (DateTime{2021, 6, 1, 0, 0, 0}));
}

TEST_F(HouseAdManagerTest, ADownloadCutOffHalfwayLeavesTheOldListAndDate) {
    const DateTime oldDate{2021, 1, 1, 0, 0, 0};
    PlayerPrefsManager::UpdateLastHouseAdNativeDate(oldDate);
    CacheList(ListOf({"old"}));
    server.SetBody(kStampPath, "21.06.01");
    // The entry sits at the front and the padding is blank lines, so a body cut in the middle
    // already holds a complete, parsable entry. The old cache surviving shows that a partial body
    // is rejected for being cut off, not for failing to parse.
    server.SetBody(kListPath, ListOf({"new"}) + std::string(4000, '\n'));
    server.SetFault(kListPath, WebFault::ResetMidBody);
    MakeManager();
    // A second request means the first one failed and was retried; with no count given, the fault
    // holds until ClearFaults.
    ASSERT_TRUE(StepUntil([&] { return server.Hits(kListPath) >= 2; }));
    StepWeb(10);
    EXPECT_EQ(CachedList(), ListOf({"old"}));
    EXPECT_EQ(PlayerPrefsManager::LastUpdateHouseAdNative(), oldDate);  // a new run fetches it again
    // The cached list stays unused while online: the stamp, 1 June, is newer than the stored 1
    // January, so the manager keeps trying for the new list.
    EXPECT_FALSE(HouseAdManager::LoadedNativeData);
    EXPECT_EQ(endOfLoads, 0);

    server.ClearFaults();
    ASSERT_TRUE(StepUntil([&] { return endOfLoads > 0; }));
    EXPECT_EQ(NormalNames(), std::vector<std::string>{"Game new"});
    EXPECT_EQ(PlayerPrefsManager::LastUpdateHouseAdNative(), (DateTime{2021, 6, 1, 0, 0, 0}));
}

TEST_F(HouseAdManagerTest, EachServerFaultIsRetriedUntilTheListArrivesWhole) {
    const WebFault faults[] = {WebFault::NotFound, WebFault::ServerError, WebFault::ResetMidBody,
                               WebFault::ShortBody, WebFault::RedirectLoop, WebFault::Drip};
    for (WebFault fault : faults) {
        SCOPED_TRACE(int(fault));
        HouseAdManager::ResetRunState();
        HouseAdManager::LoadNativeDataEndAction += [this] { ++endOfLoads; };
        endOfLoads = 0;
        // After the first round the stored date already equals the stamp, so it is the missing
        // cache file that makes the later rounds download.
        std::filesystem::remove(CachedListPath());
        server.ClearFaults();
        server.SetBody(kStampPath, "21.06.01");
        server.SetBody(kListPath, ListOf({"bfirst", "second"}));
        // The count of 1 lets a retry succeed, since nothing clears the fault before the wait
        // below.
        server.SetFault(kStampPath, fault, 1);
        server.SetFault(kListPath, fault, 1);
        auto& manager = MakeManager();
        ASSERT_TRUE(StepUntil([&] { return endOfLoads > 0; }));
        EXPECT_EQ(CachedList(), ListOf({"bfirst", "second"}));
        EXPECT_EQ(BoostNames(), std::vector<std::string>{"Game bfirst"});
        EXPECT_EQ(NormalNames(), std::vector<std::string>{"Game second"});
        scene.Destroy(manager.GetNode());
        Step();
    }
}

TEST_F(HouseAdManagerTest, AStampThatDoesNotParseEndsTheLoadWithALogLine) {
    platform::LogCapture log;
    server.SetBody(kStampPath, "June 2021\tfine");
    server.SetBody(kListPath, ListOf({"never"}));
    MakeManager();
    // Unlike a network fault, a bad stamp is not retried: the action fires with LoadedNativeData
    // still false, so handlers must check that flag.
    ASSERT_TRUE(StepUntil([&] { return endOfLoads > 0; }));
    StepWeb(5);
    EXPECT_FALSE(HouseAdManager::LoadedNativeData);
    EXPECT_EQ(server.Hits(kListPath), 0);
    bool logged = false;
    for (const std::string& line : log.Lines())
        logged |= line.starts_with("HouseAdManager: the version stamp HouseAdNativeVersion.txt cannot be read: ");
    EXPECT_TRUE(logged);
}

TEST_F(HouseAdManagerTest, WithoutServerFilesNothingIsFetched) {
    // Created without MakeManager, so both file names keep their defaults and no load starts.
    auto& manager = scene.CreateNode("HouseAdManager").AddComponent<HouseAdManager>();
    StepWeb(30);
    EXPECT_EQ(server.Hits(kStampPath), 0);
    EXPECT_EQ(endOfLoads, 0);
    EXPECT_EQ(HouseAdManager::instance, &manager);
}

TEST_F(HouseAdManagerTest, BoostAppsComeFirstUnlessEveryOneIsInstalled) {
    struct Case {
        std::set<std::string, std::less<>> installed;
        bool boost, normal;
        std::string shown;
    };
    const Case cases[] = {
        {{}, true, true, "Game bone"},
        {{"com.quillbrook.bone", "com.quillbrook.btwo"}, false, true, "Game one"},
        {{"com.quillbrook.bone"}, true, true, "Game btwo"},
        {{"com.quillbrook.bone", "com.quillbrook.btwo", "com.quillbrook.one"}, false, false, ""},
    };
    auto& manager = scene.CreateNode("HouseAdManager").AddComponent<HouseAdManager>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Set before parsing, because each entry's installed flag is filled in while the list is
        // parsed.
        apps.installed = c.installed;
        // Choosing an app moves the stored index, as when "bone" is skipped for "btwo", so each
        // case starts from zero.
        PlayerPrefsManager::NativeIndex(0);
        PlayerPrefsManager::NativeShowNum(0);
        HouseAdManager::ParseNativeData(ListOf({"bone", "btwo", "one"}));
        EXPECT_EQ(HouseAdManager::HaveToShowNativeBoost, c.boost);
        EXPECT_EQ(HouseAdManager::HaveToShowNativeNormal, c.normal);
        std::string link, name, contents;
        bool haveToLoad = true;
        manager.LoadNativeData(nullptr, nullptr, link, name, contents, haveToLoad);
        EXPECT_EQ(name, c.shown);
        if (!c.shown.empty()) {
            EXPECT_FALSE(haveToLoad);
            // Dropping the five characters of "Game " leaves the short id: "Game btwo" gives
            // "btwo".
            EXPECT_EQ(link, "https://store.example.com/apps/details?id=com.quillbrook." + c.shown.substr(5));
        }
    }
}

TEST_F(HouseAdManagerTest, ShowingsMoveTheStoredRotationOn) {
    auto& manager = scene.CreateNode("HouseAdManager").AddComponent<HouseAdManager>();
    apps.installed = {"com.quillbrook.two"};
    HouseAdManager::ParseNativeData(ListOf({"one", "two", "three"}));
    // Index 7 is past the three entries, so the choice restarts at 0. The leftover count of 1 is
    // dropped too, or entry 0 would not get its full three showings.
    PlayerPrefsManager::NativeIndex(7);  // left by a longer list
    PlayerPrefsManager::NativeShowNum(1);
    PlayerPrefsManager::NativeClicked(true);
    std::vector<int> shown;
    for (int i = 0; i < 7; ++i) {
        std::string link, name, contents;
        bool haveToLoad = i == 0;
        shown.push_back(manager.LoadNativeData(nullptr, nullptr, link, name, contents, haveToLoad));
        // The caller advances the count; without this the rotation would stay on entry 0.
        PlayerPrefsManager::NativeShowNum(PlayerPrefsManager::NativeShowNum() + 1);  // as the widget does
    }
    // From the start again, three showings each, the installed app skipped, wrapping round.
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 0, 2, 2, 2, 0}));
    // The click mark belongs to the app shown before, and moving on to another app clears it.
    EXPECT_FALSE(PlayerPrefsManager::NativeClicked());
    EXPECT_EQ(PlayerPrefsManager::NativeIndex(), 0);
}

}  // namespace
