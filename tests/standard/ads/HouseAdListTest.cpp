// The house-ad list format: package ids and store links, both sections, and the lines a hostile or
// careless list may hold.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/core/Log.h"
#include "standard/ads/HouseAdList.h"

namespace {

using standard::HouseAdList;

constexpr std::string_view kPrefix = "https://store.example.com/apps/details?id=";

TEST(HouseAdListTest, PackageIdsAndStoreLinks) {
    struct Case {
        std::string_view idField, linkField;
        std::optional<std::string> id;
        std::string link;
    };
    const Case cases[] = {
        {"puzzle2", "", "com.quillbrook.puzzle2", std::string(kPrefix) + "com.quillbrook.puzzle2"},
        {"com.other.game_2", "https://s.example.com/p", "com.other.game_2", "https://s.example.com/p"},
        {"com.other.game", "market://details?id=x", "com.other.game", std::string(kPrefix) + "com.other.game"},
        {"com.a.b", " http://x.example.com/", "com.a.b", " http://x.example.com/"},
        // Anything more than letters, digits, '.' and '_' never reaches a lookup or an address.
        {"../../etc/passwd", "", std::nullopt, ""},
        {"com.x;rm -rf", "", std::nullopt, ""},
        {"com.x\ny", "", std::nullopt, ""},
        {"com.x-y", "", std::nullopt, ""},
        {"pu zzle", "", std::nullopt, ""},
        {std::string_view("com.\xc3\xa9t\xc3\xa9"), "", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.idField));
        std::optional<std::string> id = HouseAdList::PackageName(c.idField);
        EXPECT_EQ(id, c.id);
        if (id) {
            EXPECT_EQ(HouseAdList::StoreLink(c.linkField, *id, kPrefix), c.link);
        }
    }
    EXPECT_TRUE(HouseAdList::PackageName(std::string(255, 'a') + ".b") == std::nullopt);
    EXPECT_TRUE(HouseAdList::PackageName(std::string(250, 'a') + ".b").has_value());
}

// Both sections, CR LF line ends, and the quirks of a hand-kept list: a short package id, an empty link,
// a full video address, a short line, blank lines, an unsafe id, lines after the end and a final break.
constexpr std::string_view kList =
    "folder\thttps://ads.example.com/videos\tignored\r\n"
    "label\tandroid\tlink\tios\tios link\tvideo\tname\tcontents\r\n"
    "boost 1\tpuzzle2\t\tid1\thttps://apps.example.com/id1\tclip01.mp4\tPuzzle Two\tA puzzle\r\n"
    "\r\n"
    "short\tcom.short.line\thttps://x.example.com\r\n"
    "boost 2\tcom.other.app\thttps://s.example.com/other\t\t\thttps://cdn.example.com/media/clip02.mp4\tOther\tMore\textra\r\n"
    "normal\t\t\t\t\t\t\t\r\n"
    "bad\tcom.bad/../id\t\t\t\tclip.mp4\tBad\tBad\r\n"
    "normal 1\tcom.installed.one\t\t\t\tclip03.mp4\tInstalled\tIt is here\r\n"
    "normal 2\tracer\thttps://s.example.com/racer\t\t\tclip04.mp4\tRacer\tFast\r\n"
    "end\t\r\n"
    "after\tcom.after.end\t\t\t\tclip.mp4\tAfter\tAfter\r\n"
    "\r\n";

TEST(HouseAdListTest, ParsesBothSectionsAndSkipsWhatIsNoEntry) {
    platform::LogCapture log;
    std::set<std::string, std::less<>> installed = {"com.installed.one", "com.other.app"};
    std::vector<std::string> asked;
    HouseAdList list = HouseAdList::Parse(kList, kPrefix, [&](std::string_view id) {
        asked.emplace_back(id);
        return installed.contains(id);
    });
    EXPECT_EQ(list.videoFolderUrl, "https://ads.example.com/videos");
    ASSERT_EQ(list.boost.size(), 2u);
    ASSERT_EQ(list.normal.size(), 2u);

    const auto& puzzle = list.boost[0];
    EXPECT_EQ(puzzle.androidPackageName, "com.quillbrook.puzzle2");
    EXPECT_EQ(puzzle.androidStoreLink, std::string(kPrefix) + "com.quillbrook.puzzle2");
    EXPECT_EQ(puzzle.iosPackageName, "id1");
    EXPECT_EQ(puzzle.iosStoreLink, "https://apps.example.com/id1");
    EXPECT_EQ(puzzle.videoFileName, "clip01.mp4");
    EXPECT_EQ(puzzle.gameName, "Puzzle Two");
    EXPECT_EQ(puzzle.contents, "A puzzle");
    EXPECT_FALSE(puzzle.installed);
    EXPECT_EQ(list.boost[1].videoFileName, "https://cdn.example.com/media/clip02.mp4");
    EXPECT_EQ(list.boost[1].contents, "More");  // fields past the eighth are not read
    EXPECT_TRUE(list.boost[1].installed);
    EXPECT_TRUE(list.normal[0].installed);
    EXPECT_EQ(list.normal[1].androidPackageName, "com.quillbrook.racer");
    EXPECT_EQ(list.normal[1].androidStoreLink, "https://s.example.com/racer");

    // The unsafe id never reached the lookup; the short line and the bad id were logged.
    EXPECT_EQ(asked, (std::vector<std::string>{"com.quillbrook.puzzle2", "com.other.app", "com.installed.one",
                                               "com.quillbrook.racer"}));
    EXPECT_TRUE(log.Contains("HouseAdManager: list line 5: fewer than 8 fields; skipped"));
    EXPECT_TRUE(log.Contains(
        "HouseAdManager: list line 8: the package id holds more than letters, digits, '.' and '_'; skipped"));
    EXPECT_TRUE(HouseAdList::AnyNotInstalled(list.boost));
    EXPECT_TRUE(HouseAdList::AnyNotInstalled(list.normal));
}

TEST(HouseAdListTest, TextsThatAreNoListGiveEmptyLists) {
    platform::LogCapture log;
    for (std::string_view text : {"", "\n", "only a line", "a\tb\n", "a\tb\nheadings\n\n\n", "\t\n\t\n\t\n\t\n"}) {
        SCOPED_TRACE(std::string(text));
        HouseAdList list = HouseAdList::Parse(text, kPrefix, nullptr);
        EXPECT_TRUE(list.boost.empty());
        EXPECT_TRUE(list.normal.empty());
    }
    EXPECT_FALSE(HouseAdList::AnyNotInstalled({}));
}

}  // namespace
