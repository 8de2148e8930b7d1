/*
 * Checks PlayerPrefsManager's static accessors against the settings store beneath them. Values are
 * written through one side and read through the other, so key spelling, stored form and defaults
 * are held in place along with the values. The date tests steer the fixture's clock; the rank and
 * name-pool tests build on stored experience, rank and index lists. The store, the clock and the
 * pools carry over from step to step, so the order of statements inside a test matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <variant>

#include "platform/core/Log.h"
#include "standard/frame/PlayerPrefsManager.h"
#include "tests/standard/frame/FrameFixture.h"

using platform::LogCapture;
using standard::CharacterState;
using standard::DateTime;
using P = standard::PlayerPrefsManager;

namespace {

class PlayerPrefsManagerTest : public limber::testing::FrameFixture {};

// One row per key: how the store holds it, what a fresh install reads, and a value that must round-trip.
struct IntKey {
    // The spelling is the stored one, "SelectedCharecter" included: changing it in the manager
    // would orphan values already saved under the old key.
    const char* key;
    int32_t defaultValue;
    std::function<int32_t()> get;
    std::function<void(int32_t)> set;  // null: read-only (written only together with its siblings)
};
struct FlagKey {
    const char* key;
    bool defaultValue;
    bool exactlyOne;  // reads true only when 1 is stored
    std::function<bool()> get;
    std::function<void(bool)> set;
};
struct TextKey {
    const char* key;
    const char* defaultValue;
    std::function<std::string()> get;
    std::function<void(std::string_view)> set;
};

TEST_F(PlayerPrefsManagerTest, EveryKeyHasItsTypeDefaultAndRoundTrip) {
    // The project file's release date is 2026-01-01, hour 0.
    const IntKey ints[] = {
        {"SelectedCharecter", 0, [] { return P::SelectedCharacter(); },
         [](int32_t v) { P::SelectedCharacter(v); }},
        {"BestScore", 0, [] { return P::BestScore(); }, [](int32_t v) { P::BestScore(v); }},
        {"Exp", 0, [] { return P::Exp(); }, [](int32_t v) { P::Exp(v); }},
        {"MainRank", 1, [] { return P::MainRank(); }, [](int32_t v) { P::MainRank(v); }},
        {"AccessDayNum", 0, [] { return P::AccessDayNum(); }, [](int32_t v) { P::AccessDayNum(v); }},
        {"AccessDayInRowNum", 1, [] { return P::AccessDayInRowNum(); },
         [](int32_t v) { P::AccessDayInRowNum(v); }},
        {"LastAccessYear", 2026, [] { return P::LastAccessYear(); }, [](int32_t v) { P::LastAccessYear(v); }},
        {"LastAccessMonth", 1, [] { return P::LastAccessMonth(); }, [](int32_t v) { P::LastAccessMonth(v); }},
        {"LastAccessDay", 1, [] { return P::LastAccessDay(); }, [](int32_t v) { P::LastAccessDay(v); }},
        {"LastAccessHour", 0, [] { return P::LastAccessHour(); }, [](int32_t v) { P::LastAccessHour(v); }},
        {"LastAccessMinute", 0, [] { return P::LastAccessMinute(); },
         [](int32_t v) { P::LastAccessMinute(v); }},
        {"NativeIndex", 0, [] { return P::NativeIndex(); }, [](int32_t v) { P::NativeIndex(v); }},
        {"NativeShowNum", 0, [] { return P::NativeShowNum(); }, [](int32_t v) { P::NativeShowNum(v); }},
        {"CharacterState3", 0, [] { return int32_t(P::GetCharacterState(3)); },
         [](int32_t v) { P::SetCharacterState(3, CharacterState(v)); }},
        {"ShowAdNum12", 0, [] { return P::GetShowAdNum(12); }, [](int32_t v) { P::SetShowAdNum(12, v); }},
        {"HouseAdPopupYear", 2026, [] { return P::LastUpdateHouseAdPopupYear(); }, nullptr},
        {"HouseAdPopupMonth", 1, [] { return P::LastUpdateHouseAdPopupMonth(); }, nullptr},
        {"HouseAdPopupDay", 1, [] { return P::LastUpdateHouseAdPopupDay(); }, nullptr},
        {"HouseAdPopupHour", 0, [] { return P::LastUpdateHouseAdPopupHour(); }, nullptr},
        {"HouseAdNativeYear", 2026, [] { return P::LastUpdateHouseAdNativeYear(); }, nullptr},
        {"HouseAdNativeMonth", 1, [] { return P::LastUpdateHouseAdNativeMonth(); }, nullptr},
        {"HouseAdNativeDay", 1, [] { return P::LastUpdateHouseAdNativeDay(); }, nullptr},
        {"HouseAdNativeHour", 0, [] { return P::LastUpdateHouseAdNativeHour(); }, nullptr},
    };
    const FlagKey flags[] = {
        {"FirstAccess", true, false, [] { return P::FirstAccess(); }, [](bool v) { P::FirstAccess(v); }},
        {"FinishTutorial", false, false, [] { return P::FinishTutorial(); },
         [](bool v) { P::FinishTutorial(v); }},
        {"SoundState", true, true, [] { return P::SoundState(); }, [](bool v) { P::SoundState(v); }},
        {"PlayedTodayGame", false, false, [] { return P::PlayedTodayGame(); },
         [](bool v) { P::PlayedTodayGame(v); }},
        {"RateApp", false, false, [] { return P::RateApp(); }, [](bool v) { P::RateApp(v); }},
        {"Social", false, false, [] { return P::Social(); }, [](bool v) { P::Social(v); }},
        {"TodayRateApp", false, false, [] { return P::TodayRateApp(); }, [](bool v) { P::TodayRateApp(v); }},
        {"HouseAdPopupState", true, true, [] { return P::HouseAdPopupState(); },
         [](bool v) { P::HouseAdPopupState(v); }},
        {"NativeClicked", false, false, [] { return P::NativeClicked(); },
         [](bool v) { P::NativeClicked(v); }},
    };
    const TextKey texts[] = {
        {"Name", "Player", [] { return P::Name(); }, [](std::string_view v) { P::Name(v); }},
        {"CountryName", "", [] { return P::CountryName(); }, [](std::string_view v) { P::CountryName(v); }},
        {"UsedNameMake", "", [] { return P::UsedNameMake(); },
         [](std::string_view v) { P::UsedNameMake(v); }},
        {"UsedNameGenerated", "", [] { return P::UsedNameGenerated(); },
         [](std::string_view v) { P::UsedNameGenerated(v); }},
    };

    // The default has to be read first, since the row's own write makes the key exist. Seven
    // differs from every default in the table (0, 1 and 2026), so a getter that ignores the store
    // fails.
    for (const IntKey& k : ints) {
        EXPECT_EQ(k.get(), k.defaultValue) << k.key;
        if (k.set) {
            k.set(7);
            EXPECT_EQ(Store().GetInt(k.key, -1), 7) << k.key;
        } else {
            ASSERT_TRUE(Store().SetInt(k.key, 7));
        }
        EXPECT_EQ(k.get(), 7) << k.key;
    }
    for (const FlagKey& k : flags) {
        EXPECT_EQ(k.get(), k.defaultValue) << k.key;
        k.set(!k.defaultValue);
        EXPECT_EQ(Store().GetInt(k.key, -1), k.defaultValue ? 0 : 1) << k.key;
        EXPECT_EQ(k.get(), !k.defaultValue) << k.key;
        // Flags are written as 0 or 1, and a stored 2 separates the two reading rules: SoundState
        // reads it as false, RateApp as true.
        ASSERT_TRUE(Store().SetInt(k.key, 2));
        EXPECT_EQ(k.get(), !k.exactlyOne) << k.key << " stored as 2";
    }
    for (const TextKey& k : texts) {
        EXPECT_EQ(k.get(), k.defaultValue) << k.key;
        k.set("3,17,5");
        EXPECT_EQ(Store().GetString(k.key, "?"), "3,17,5") << k.key;
        EXPECT_EQ(k.get(), "3,17,5") << k.key;
    }
    P::SetProperty("MyOwnKey", 9);
    EXPECT_EQ(P::GetProperty("MyOwnKey", 1), 9);
    EXPECT_EQ(P::GetProperty("Absent", -4), -4);
}

// The id is appended to the key in decimal, so 1 and 10 share a prefix. Writing character 1 must
// leave character 10 without a key, which reads as Lock.
TEST_F(PlayerPrefsManagerTest, CharacterKeysAreDistinctPerId) {
    P::SetCharacterState(1, CharacterState::Unlock);
    EXPECT_EQ(Store().GetInt("CharacterState1", -1), 2);
    EXPECT_FALSE(Store().HasKey("CharacterState10"));
    EXPECT_EQ(P::GetCharacterState(10), CharacterState::Lock);
}

// Registration happens inside AddComponent, with no frame stepped. FirstAccess is true in an empty
// store, so reading false afterwards shows that creation cleared it.
TEST_F(PlayerPrefsManagerTest, CreationRegistersOnceAndClearsFirstAccess) {
    platform::Node& first = scene.CreateNode("Prefs");
    auto& manager = first.AddComponent<P>();
    EXPECT_EQ(P::Instance, &manager);
    EXPECT_FALSE(P::FirstAccess());
    platform::Node& second = scene.CreateNode("Prefs2");
    second.AddComponent<P>();
    EXPECT_EQ(P::Instance, &manager);
    EXPECT_FALSE(second.ActiveSelf());
}

TEST_F(PlayerPrefsManagerTest, FreshInstallLastAccessIsTheReleaseDateAtMidnight) {
    EXPECT_EQ(P::LastAccessDateTime(), (DateTime{2026, 1, 1, 0, 0, 0}));
    EXPECT_EQ(P::LastUpdateHouseAdPopup(), (DateTime{2026, 1, 1, 0, 0, 0}));
}

TEST_F(PlayerPrefsManagerTest, DayChecksAcrossMidnightMonthAndYearEnds) {
    struct Case {
        DateTime last;
        DateTime now;
        // True when the last access lies before 00:00 of the current day.
        bool after;
        // True when the last access lies strictly between yesterday's 00:00 and today's 00:00.
        // With now on 2028-03-01, yesterday is 29 February, so an access on the 28th is too old
        // and one on the 29th counts.
        bool veryNext;
    };
    const Case cases[] = {
        {{2026, 3, 10, 8, 30, 0}, {2026, 3, 10, 23, 59, 0}, false, false},  // same day
        {{2026, 3, 10, 23, 59, 0}, {2026, 3, 11, 0, 0, 0}, true, true},     // across midnight
        {{2026, 3, 10, 0, 0, 0}, {2026, 3, 11, 9, 0, 0}, true, false},      // exactly 00:00 yesterday
        {{2026, 3, 10, 0, 1, 0}, {2026, 3, 11, 9, 0, 0}, true, true},
        {{2026, 3, 11, 0, 0, 0}, {2026, 3, 11, 9, 0, 0}, false, false},  // 00:00 today is not after
        {{2026, 1, 31, 22, 0, 0}, {2026, 2, 1, 6, 0, 0}, true, true},    // month end
        {{2028, 2, 28, 22, 0, 0}, {2028, 3, 1, 6, 0, 0}, true, false},   // leap day between
        {{2028, 2, 29, 22, 0, 0}, {2028, 3, 1, 6, 0, 0}, true, true},
        {{2026, 12, 31, 23, 0, 0}, {2027, 1, 1, 0, 30, 0}, true, true},  // year end
        {{2026, 12, 30, 23, 0, 0}, {2027, 1, 1, 0, 30, 0}, true, false},
        {{2027, 5, 1, 10, 0, 0}, {2026, 5, 1, 10, 0, 0}, false, false},  // clock set back
    };
    for (const Case& c : cases) {
        // All five parts are written for each row, because values left by the row before would
        // otherwise become part of this date.
        P::LastAccessYear(c.last.year);
        P::LastAccessMonth(c.last.month);
        P::LastAccessDay(c.last.day);
        P::LastAccessHour(c.last.hour);
        P::LastAccessMinute(c.last.minute);
        clock.now = c.now;
        EXPECT_EQ(P::CheckAfterDayAccess(), c.after) << c.last.ToString() << " -> " << c.now.ToString();
        EXPECT_EQ(P::CheckVeryNextDayAccess(), c.veryNext) << c.last.ToString() << " -> " << c.now.ToString();
    }
    // No seconds are kept for the last access, so 17:45:33 comes back as 17:45:00.
    clock.now = {2027, 1, 2, 17, 45, 33};
    P::UpdateLastAccess();
    EXPECT_EQ(P::LastAccessDateTime(), (DateTime{2027, 1, 2, 17, 45, 0}));
}

TEST_F(PlayerPrefsManagerTest, StoredDatesThatAreNoDateReadAsTheReleaseDate) {
    P::LastAccessMonth(13);
    // The capture opens after the write and is counted before the next one, so its single line
    // comes from reading the date.
    LogCapture log;
    EXPECT_EQ(P::LastAccessDateTime(), (DateTime{2026, 1, 1, 0, 0, 0}));
    EXPECT_EQ(log.Lines().size(), 1u);
    // The fallback covers the whole date: neither day 30 nor hour 5 survives.
    P::UpdateLastHouseAdNativeDate({2026, 2, 30, 5, 0, 0});  // 30 February
    EXPECT_EQ(P::LastUpdateHouseAdNative(), (DateTime{2026, 1, 1, 0, 0, 0}));
    P::UpdateLastHouseAdPopupDate({2026, 2, 28, 5, 0, 0});
    EXPECT_EQ(P::LastUpdateHouseAdPopup(), (DateTime{2026, 2, 28, 5, 0, 0}));
}

TEST_F(PlayerPrefsManagerTest, RankArithmetic) {
    // The total for a rank is 25 * (1 + ... + rank), the experience that completes it: rank 3
    // gives 25 * 6 = 150 and rank 10 gives 25 * 55 = 1375.
    struct Total {
        int32_t rank;
        int32_t total;
    };
    // Asking for 10 before 3 builds the table in one go; the values are the same.
    const Total totals[] = {{10, 1375}, {0, 0}, {1, 25}, {2, 75}, {3, 150}, {-1, 0}};
    for (const Total& t : totals) EXPECT_EQ(P::GetTotalMainRankExp(t.rank), t.total) << t.rank;
    // The expected value divides before the last multiplication, which keeps the intermediate
    // product smaller but is exact just while maxMainRank is even.
    EXPECT_EQ(P::GetTotalMainRankExp(P::maxMainRank), 25 * P::maxMainRank / 2 * (P::maxMainRank + 1));
    // One rank past the table gives INT32_MAX instead of a sum. Saturated experience equals that
    // total, yet the rank below still stops at maxMainRank + 1.
    EXPECT_EQ(P::GetTotalMainRankExp(P::maxMainRank + 1), INT32_MAX);
    EXPECT_EQ(P::GetMainRankExpInterval(4), 100);
    struct Ingame {
        int32_t rank;
        int32_t exp;
    };
    // The amounts fit 55 - 5 * rank and are not cut off at zero: rank 11 gives 0 and rank 12 gives
    // -5.
    for (Ingame c : {Ingame{1, 50}, Ingame{11, 0}, Ingame{12, -5}})
        EXPECT_EQ(P::GetIngameRankExp(c.rank), c.exp);

    struct Take {
        int32_t startExp;
        int32_t startRank;
        int32_t take;
        int32_t exp;
        int32_t rank;
        // Experience gathered inside the present rank: exp less the total of the rank before it.
        // At rank 2, 30 gives 30 - 25 = 5.
        int32_t cur;
    };
    // Reaching a total exactly is enough to rise: 1375 completes rank 10 and gives rank 11 with 0
    // left over, while 24 is one short of the first 25. The sum saturates at INT32_MAX. The last
    // row takes 0 experience and still brings the rank up to date, from -7 to 2.
    const Take takes[] = {
        {0, 1, 30, 30, 2, 5},
        {0, 1, 1375, 1375, 11, 0},
        {0, 1, 24, 24, 1, 24},
        {30, 2, -30, 0, 2, -25},  // experience falls, rank never does
        {INT32_MAX - 5, 1, 100, INT32_MAX, P::maxMainRank + 1,
         INT32_MAX - P::GetTotalMainRankExp(P::maxMainRank)},
        // A tampered rank reads as the nearest end of the table: it neither hangs nor overflows.
        {0, INT32_MAX, 10, 10, P::maxMainRank + 1, 10 - P::GetTotalMainRankExp(P::maxMainRank)},
        {0, INT32_MIN, 10, 10, 1, 10},
        {30, -7, 0, 30, 2, 5},
    };
    for (const Take& t : takes) {
        P::Exp(t.startExp);
        P::MainRank(t.startRank);
        P::TakeExp(t.take);
        EXPECT_EQ(P::Exp(), t.exp) << t.take;
        EXPECT_EQ(P::MainRank(), t.rank) << t.take;
        EXPECT_EQ(P::GetCurMainRankExp(), t.cur) << t.take;
    }
}

TEST_F(PlayerPrefsManagerTest, IndexListsParseExactlyAndMalformedTextReadsAsEmpty) {
    EXPECT_TRUE(P::StringToIntList("").empty());
    EXPECT_EQ(P::StringToIntList("4,4,1"), (std::vector<int32_t>{4, 4, 1}));
    EXPECT_EQ(P::StringToIntList("-3,2147483647"), (std::vector<int32_t>{-3, 2147483647}));
    // One bad element spoils the whole list, and nothing is trimmed or skipped: blanks, a plus
    // sign, empty elements and 2147483648, one above the int32_t maximum, are refused.
    for (const char* bad : {"4,,1", "4,", ",4", " 4", "4 ", "+4", "x", "4;1", "2147483648", "1,2,three"}) {
        LogCapture log;
        EXPECT_FALSE(P::ParseIntList(bad)) << bad;
        EXPECT_TRUE(P::StringToIntList(bad).empty()) << bad;
        EXPECT_EQ(log.Lines().size(), 1u) << bad;
    }
    ASSERT_TRUE(Store().SetString("UsedNameMake", "1,2,three"));
    // Four indices in the first pool, none in the second. With the used list unreadable, no index
    // counts as used, so the pool is the full 0 to 3.
    P::SetNameListLengths(4, 0);
    LogCapture log;
    EXPECT_EQ(P::UsedNameMake(), "");
    EXPECT_EQ(P::UnusedNameMake(), (std::vector<int32_t>{0, 1, 2, 3}));  // never a partial list
    P::AddUsedNameMake(2);
    EXPECT_EQ(Store().GetString("UsedNameMake"), "2");  // the bad text is replaced, not extended
    EXPECT_FALSE(log.Lines().empty());
}

TEST_F(PlayerPrefsManagerTest, NamePoolsNeverHandOutAnIndexTwiceUntilExhausted) {
    ASSERT_TRUE(Store().SetString("UsedNameMake", "4,4,1"));
    P::SetNameListLengths(6, 3);
    // This must stay a reference: AddUsedNameMake takes indices out of the same vector, and the
    // loop below would not end on a copy. The stored 4 counts once, so 1 and 4 are missing from 0
    // to 5.
    const std::vector<int32_t>& pool = P::UnusedNameMake();
    EXPECT_EQ(pool, (std::vector<int32_t>{0, 2, 3, 5}));
    EXPECT_EQ(&P::UnusedNameMake(), &pool);  // the same list each time

    std::vector<int32_t> handedOut;
    while (!pool.empty()) {
        // Copied out before the index is marked as used, because that removes the element from the
        // vector.
        int32_t next = pool.front();
        EXPECT_EQ(std::count(handedOut.begin(), handedOut.end(), next), 0);
        handedOut.push_back(next);
        P::AddUsedNameMake(next);
    }
    // Used indices are appended in the order they were handed out, behind the old text with its
    // duplicate 4 kept. This has to be checked before the next request, which finds the pool
    // empty, refills it and clears the stored text.
    EXPECT_EQ(Store().GetString("UsedNameMake"), "4,4,1,0,2,3,5");
    EXPECT_EQ(P::UnusedNameMake(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));  // starts over
    EXPECT_EQ(Store().GetString("UsedNameMake", "?"), "");

    // Index 7 lies outside the pool of three, yet it is recorded in the text. The pool loses
    // nothing by it, so taking 2 leaves 0 and 1.
    P::AddUsedNameGenerated(7);
    EXPECT_EQ(Store().GetString("UsedNameGenerated"), "7");
    P::AddUsedNameGenerated(2);
    EXPECT_EQ(Store().GetString("UsedNameGenerated"), "7,2");
    EXPECT_EQ(P::UnusedNameGenerated(), (std::vector<int32_t>{0, 1}));
}

}  // namespace
