/*
 * Checks how the manager reads its country and name lists, finds flags and draws random names and
 * countries. Make builds a manager over chosen list files, and Script replaces its random source
 * with a queue of fixed draws, so a test can follow one path through the odds. Names already used
 * are kept in the stored preferences as list positions, which is why some tests write them before
 * the manager is made. TearDown fails a test that leaves draws unused.
 */
#include "standard/frame/IoGameManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>

#include "platform/assets/AssetDatabase.h"
#include "platform/core/Log.h"
#include "standard/frame/PlayerPrefsManager.h"
#include "tests/standard/frame/FrameFixture.h"

using standard::IoGameManager;
using P = standard::PlayerPrefsManager;

namespace {

// Asset paths of the four lists, with the shipped ones as defaults, so a test names just those it
// replaces.
struct Lists {
    std::string countries = "Data/country_names";
    std::string high = "Data/country_names_high";
    std::string make = "Data/english_names_make";
    std::string generated = "Data/english_names_generated";
};

class IoGameManagerTest : public limber::testing::FrameFixture {
protected:
    // The manager over `lists` (the shipped ones by default) and the shipped flag atlas.
    IoGameManager& Make(const Lists& lists = {}) {
        platform::Node& node = scene.CreateNode("IoGameManager");
        // The node stays off while the fields are filled, so the manager starts up with the chosen
        // files and atlas already in place.
        node.SetActive(false);
        auto& manager = node.AddComponent<IoGameManager>();
        manager.CountryNamesFile = lists.countries;
        manager.CountryNamesHighFile = lists.high;
        manager.EnglishNamesMakeFile = lists.make;
        manager.EnglishNamesGeneratedFile = lists.generated;
        auto atlas = platform::AssetDatabase::Load<platform::SpriteAtlas>("ui/flags");
        EXPECT_TRUE(atlas) << atlas.ErrorMessage();
        if (atlas) manager.flagAtlas = atlas.Value();
        node.SetActive(true);
        return manager;
    }
    // Random draws answered from `draws` in order (each checked against its range), then failing.
    void Script(IoGameManager& manager, std::deque<int32_t> draws) {
        // A new script replaces what is left of the old one, so a test that scripts in a loop
        // checks for leftovers itself if it needs to.
        script = std::move(draws);
        manager.randomRange = [this](int32_t low, int32_t high) {
            EXPECT_FALSE(script.empty()) << "more draws than scripted";
            // An empty queue has no front to read. The low end is within the range, so the code
            // under test can go on after the failure is recorded.
            if (script.empty()) return low;
            int32_t value = script.front();
            script.pop_front();
            EXPECT_TRUE(value >= low && value < high) << value << " outside [" << low << ", " << high << ")";
            return value;
        };
    }
    // A leftover draw means a shorter path was taken than the test meant, even if the result
    // happened to match.
    void TearDown() override {
        EXPECT_TRUE(script.empty()) << script.size() << " scripted draws left";
        FrameFixture::TearDown();
    }
    std::deque<int32_t> script;
};

// Flags are looked up by spelling variants: accents may be composed, split into letter and
// combining mark (the bytes cc 81), or left out, and both apostrophes match. Case does matter, so
// "japan" finds nothing.
TEST_F(IoGameManagerTest, ShippedListsLoadAndEveryFlagIsReachableByItsCountryName) {
    Make();
    ASSERT_EQ(IoGameManager::CountryNames().size(), 249u);  // no empty entry from a final line break
    EXPECT_GE(IoGameManager::EnglishNamesMake().size(), 200u);
    EXPECT_GE(IoGameManager::EnglishNamesGenerated().size(), 200u);
    const auto& all = IoGameManager::CountryNames();
    for (const std::string& name : IoGameManager::CountryNamesHigh())
        EXPECT_NE(std::find(all.begin(), all.end(), name), all.end()) << name;

    // Distinct sprites are collected by pointer, so countries without a flag do no harm, but a
    // sprite that no country name leads to makes the counts differ.
    std::set<const platform::Sprite*> reached;
    for (const std::string& name : all)
        if (auto flag = IoGameManager::GetCountryFlag(name)) reached.insert(flag.get());
    EXPECT_EQ(reached.size(), IoGameManager::Instance->flags.size());  // every sprite has its country

    struct Case {
        const char* name;
        const char* sprite;  // nullptr: no flag
    };
    for (Case c : {Case{"Réunion", "Reunion"}, Case{"Reunion", "Reunion"}, Case{"Re\xcc\x81union", "Reunion"},
                   Case{"Côte d'Ivoire", "Cote d\u2019Ivoire"}, Case{"Côte d\u2019Ivoire", "Cote d\u2019Ivoire"},
                   Case{"Åland Islands", "Åland Islands"}, Case{"Japan", "Japan"}, Case{"Antarctica", nullptr},
                   Case{"japan", nullptr}, Case{"", nullptr}}) {
        auto flag = IoGameManager::GetCountryFlag(c.name);
        if (!c.sprite) {
            EXPECT_EQ(flag, nullptr) << c.name;
        } else {
            ASSERT_NE(flag, nullptr) << c.name;
            EXPECT_EQ(flag->Name(), c.sprite) << c.name;
        }
    }
}

// A country list keeps empty lines, so a final line break yields an empty last entry. A name list
// takes the text before a tab. In the first name sample neither the line starting with a tab nor
// the Cid after it is taken.
TEST_F(IoGameManagerTest, ListFilesReadAsTheirFormatsSay) {
    using V = std::vector<std::string>;
    EXPECT_EQ(IoGameManager::ReadCountryList("A\r\nB b\n"), (V{"A", "B b", ""}));
    EXPECT_EQ(IoGameManager::ReadCountryList("A\n\nC"), (V{"A", "", "C"}));
    EXPECT_EQ(IoGameManager::ReadCountryList(""), V{});
    EXPECT_EQ(IoGameManager::ReadNameList("Ann\tx\r\nBo\n\tlater\nCid"), (V{"Ann", "Bo"}));
    EXPECT_EQ(IoGameManager::ReadNameList("Ann\n"), V{"Ann"});
}

// A name is "Player" plus five characters, 11 in all. A character takes two draws: 1 for a letter
// or 0 for a digit, then its character code. So 1, 122 gives 'z' and 0, 48 gives '0'.
TEST_F(IoGameManagerTest, GeneratedNamesArePlayerAndFiveLettersOrDigitsBelowNine) {
    auto& manager = Make();
    for (int i = 0; i < 500; ++i) {
        std::string name = IoGameManager::GenerateRandomName();
        ASSERT_EQ(name.size(), 11u) << name;
        EXPECT_EQ(name.substr(0, 6), "Player");
        for (char c : name.substr(6)) EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '8')) << name;
    }
    // The range ends: a letter draw of 122 is 'z', a digit draw of 56 is '8'.
    Script(manager, {1, 122, 0, 56, 1, 97, 0, 48, 0, 50});
    EXPECT_EQ(IoGameManager::GenerateRandomName(), "Playerz8a02");
}

// The first draw picks the source: below 50 a generated name, 50 to 59 the make list, from 60 the
// generated list. For a list, the second draw picks among the unused names and the third decides
// the ending. With 60, 0, 10, 1, 2, 3, 4 the name Maximilian gets 1234 appended and is cut to 11
// characters, Maximilian1.
TEST_F(IoGameManagerTest, RandomNameDrawsFollowTheirOdds) {
    auto& manager = Make({.make = "tests/Data/names_three", .generated = "tests/Data/names_three"});
    struct Case {
        std::deque<int32_t> draws;
        const char* name;
        const char* usedMake;
        const char* usedGenerated;
    };
    // Each case starts from a fresh pool: the make and generated lists are both Maximilian, Ann, Bo.
    const Case cases[] = {
        {{49, 0, 48, 0, 48, 0, 48, 0, 48, 0, 48}, "Player00000", "", ""},  // below 50: generated, nothing appended
        {{50, 1, 40}, "Ann", "1", ""},                            // 50..59: first list, s 40: nothing
        {{59, 2, 9, 3, 7}, "Bo_37", "2", ""},                     // s below 10: "_" and two digits
        {{60, 0, 10, 1, 2, 3, 4}, "Maximilian1", "", "0"},        // s 10..39: four digits, cut to 11
        {{99, 1, 39, 0, 0, 0, 9}, "Ann0009", "", "1"},
    };
    for (const Case& c : cases) {
        // Both the stored progress and the pools held in memory must go, or names drawn by earlier
        // cases would be missing and the second draw would point at another name.
        P::UsedNameMake("");
        P::UsedNameGenerated("");
        P::ResetRunState();
        Script(manager, c.draws);
        EXPECT_EQ(IoGameManager::GetRandomName(), c.name);
        EXPECT_EQ(P::UsedNameMake(), c.usedMake) << c.name;
        EXPECT_EQ(P::UsedNameGenerated(), c.usedGenerated) << c.name;
        EXPECT_TRUE(script.empty()) << c.name;
    }
}

// The draw is a position among the unused names, while the stored number is the position in the
// whole list. With 1 used, the unused are 0 and 2, so draw 1 takes entry 2, Bo, and "1,2" is
// stored.
TEST_F(IoGameManagerTest, ListNamesAreNotRepeatedUntilTheListIsUsedUpAndProgressPersists) {
    P::UsedNameMake("1");
    auto& manager = Make({.make = "tests/Data/names_three"});
    EXPECT_EQ(IoGameManager::UnusedNameMake(), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(&IoGameManager::UnusedNameMake(), &P::UnusedNameMake());  // one pool for both
    Script(manager, {55, 1, 50, 55, 0, 50});
    EXPECT_EQ(IoGameManager::GetRandomName(), "Bo");
    EXPECT_EQ(IoGameManager::GetRandomName(), "Maximilian");
    EXPECT_EQ(P::UsedNameMake(), "1,2,0");
    // Used up: the next draw starts over with all three.
    Script(manager, {55, 1, 50});
    EXPECT_EQ(IoGameManager::GetRandomName(), "Ann");
    EXPECT_EQ(P::UsedNameMake(), "1");
}

// An empty list must not pass for a used up one, which would start over and lose the stored
// progress. The scripts hold no draw for a list position: after 55 or 70 the character draws
// follow at once.
TEST_F(IoGameManagerTest, AnEmptyNameListGivesAGeneratedNameAndKeepsStoredProgress) {
    P::UsedNameMake("4,7,1");
    auto& manager = Make({.make = "tests/Data/empty", .generated = "tests/Data/none"});
    EXPECT_TRUE(IoGameManager::EnglishNamesMake().empty());
    for (int32_t r : {55, 70}) {
        Script(manager, {r, 1, 122, 0, 56, 1, 97, 0, 48, 1, 98});
        EXPECT_EQ(IoGameManager::GetRandomName(), "Playerz8a0b") << r;
    }
    EXPECT_EQ(P::UsedNameMake(), "4,7,1");
}

TEST_F(IoGameManagerTest, SettingsPoolsWithoutAListNoLongerWipeStoredProgress) {
    // The settings' own pools are read before any name list is loaded.
    P::UsedNameMake("4,7,1");
    // Asked twice, so that a first read which disturbed the stored progress would show.
    EXPECT_TRUE(P::UnusedNameMake().empty());
    EXPECT_TRUE(P::UnusedNameMake().empty());
    EXPECT_EQ(P::UsedNameMake(), "4,7,1");
    Make();  // then they count against the manager's list
    std::vector<int32_t> unused = P::UnusedNameMake();
    ASSERT_EQ(unused.size(), IoGameManager::EnglishNamesMake().size() - 3);
    // Positions 1, 4 and 7 are used, so the first five unused ones skip 1 and 4.
    EXPECT_EQ(std::vector<int32_t>(unused.begin(), unused.begin() + 5), (std::vector<int32_t>{0, 2, 3, 5, 6}));
}

// A first draw below 30 gives the player's own country, 30 to 89 a frequent one and 90 to 99 one
// that is not on the frequent list. Of Aland, Bora and Cove, Bora is frequent, so draws 99, 1 take
// the second of the other two, Cove. The player's own country takes no second draw.
TEST_F(IoGameManagerTest, CountryDrawsFollowTheirOddsAndAlwaysReturn) {
    P::CountryName("Bora");
    auto& manager = Make({.countries = "tests/Data/countries_three", .high = "tests/Data/countries_one"});
    struct Case {
        std::deque<int32_t> draws;
        const char* country;
    };
    for (const Case& c : {Case{{29}, "Bora"}, Case{{30, 0}, "Bora"}, Case{{89, 0}, "Bora"},
                          Case{{90, 0}, "Aland"}, Case{{99, 1}, "Cove"}}) {
        Script(manager, c.draws);
        EXPECT_EQ(IoGameManager::GetRandomCountryName(), c.country) << c.draws.front();
    }
    // The static calls answer through one manager, so this one goes before the next is made.
    scene.DestroyImmediate(manager.GetNode());

    // Every country frequent: the rare draw takes a frequent one. No lists at all: empty, but it returns.
    struct Setup {
        Lists lists;
        std::deque<int32_t> draws;
        const char* country;
    };
    // When the chosen group is empty the other one serves: 95 finds no rare country, and 2 then
    // picks Cove from the frequent ones. With both lists empty there is nothing to pick from, so
    // no second draw is taken.
    const Setup setups[] = {
        {{.countries = "tests/Data/countries_three", .high = "tests/Data/countries_three_high"}, {95, 2}, "Cove"},
        {{.countries = "tests/Data/countries_three", .high = "tests/Data/empty"}, {50, 1}, "Bora"},
        {{.countries = "tests/Data/empty", .high = "tests/Data/empty"}, {95}, ""},
        {{.countries = "tests/Data/empty", .high = "tests/Data/empty"}, {50}, ""},
    };
    for (const Setup& s : setups) {
        auto& next = Make(s.lists);
        Script(next, s.draws);
        EXPECT_EQ(IoGameManager::GetRandomCountryName(), s.country) << s.lists.countries << " " << s.lists.high;
        scene.DestroyImmediate(next.GetNode());
    }
}

// The limit counts characters, not bytes. These letters take two bytes each in UTF-8, so a cut
// after 11 bytes would fall inside the sixth letter, while 11 characters take 22 bytes. Zoë1234
// has seven characters and stays whole.
TEST_F(IoGameManagerTest, TheCutNeverSplitsACharacter) {
    EXPECT_EQ(IoGameManager::CutToCharacters("ÅåÅåÅåÅåÅåÅå", 11), "ÅåÅåÅåÅåÅåÅ");
    EXPECT_EQ(IoGameManager::CutToCharacters("Zoë1234", 11), "Zoë1234");
    EXPECT_EQ(IoGameManager::CutToCharacters("Chloé12345678", 11), "Chloé123456");
    EXPECT_EQ(IoGameManager::CutToCharacters("", 11), "");
}

}  // namespace
