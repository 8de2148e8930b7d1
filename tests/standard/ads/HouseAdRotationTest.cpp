// Which app a house ad shows next, with the default limits (3 showings, 6 once clicked).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standard/ads/HouseAdRotation.h"

namespace {

using standard::HouseAdNativeData;
using standard::HouseAdRotation;

// Makes one entry per character and sets only its installed flag, so a row such as -I- reads as
// three apps of which the one at index 1 is installed; the other fields keep their defaults.
std::vector<HouseAdNativeData> List(std::string_view installedFlags) {
    std::vector<HouseAdNativeData> list;
    for (char c : installedFlags) list.emplace_back().installed = c == 'I';
    return list;
}

TEST(HouseAdRotationTest, StaysMovesOnWrapsAndSkipsInstalledApps) {
    struct Case {
        const char* name;
        std::string_view apps;  // I installed, - not installed
        HouseAdRotation::State stored;
        bool haveToLoad;
        HouseAdRotation::Choice expected;
    };
    // The stored state is index, showings so far, clicked; the expected choice is index, movedOn,
    // load. In each row that moves on, load is true although haveToLoad is false, and movedOn
    // stays true even when the search comes back to the same index, as in I-I from index 1.
    const Case cases[] = {
        {"stays while showings last", "---", {1, 2, false}, true, {1, false, true}},
        {"a widget holding the app loads nothing", "---", {1, 2, false}, false, {1, false, false}},
        {"three showings unclicked move on", "---", {1, 3, false}, false, {2, true, true}},
        {"a click raises the limit to six", "---", {1, 3, true}, false, {1, false, false}},
        {"six showings clicked move on", "---", {1, 6, true}, false, {2, true, true}},
        {"an installed current app moves on", "-I-", {1, 0, false}, false, {2, true, true}},
        {"wraps past installed apps", "I--", {2, 3, false}, false, {1, true, true}},
        {"skips several installed apps", "-III", {1, 3, false}, false, {0, true, true}},
        {"only one app left stays on it", "I-I", {1, 3, false}, false, {1, true, true}},
        {"every app installed keeps the index", "III", {1, 3, false}, false, {1, true, true}},
        {"an index past a shorter list starts again", "I--", {5, 0, false}, false, {1, true, true}},
        {"a negative index starts again", "---", {-3, 1, true}, false, {0, true, true}},
        {"past the end and every app installed", "II", {4, 0, false}, false, {0, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = List(c.apps);
        HouseAdRotation::Choice got = HouseAdRotation::Next(list, c.stored, c.haveToLoad, 3, 6);
        EXPECT_EQ(got.index, c.expected.index);
        EXPECT_EQ(got.movedOn, c.expected.movedOn);
        EXPECT_EQ(got.load, c.expected.load);
    }
}

// Next cannot advance the stored state, as the table above passes it a const one, so the loop
// counts the showings itself. Unclicked, it stays at shown 0, 1 and 2 and moves on at 3, which
// leaves showings at 3; clicked, it moves on at shown 6.
TEST(HouseAdRotationTest, AnUnclickedAppShowsThreeTimesAClickedOneSix) {
    auto list = List("----");
    for (bool clicked : {false, true}) {
        HouseAdRotation::State state{0, 0, clicked};
        int showings = 0;
        for (;; ++showings) {
            auto choice = HouseAdRotation::Next(list, state, false, 3, 6);
            if (choice.movedOn) {
                EXPECT_EQ(choice.index, 1);
                break;
            }
            ++state.shown;
        }
        EXPECT_EQ(showings, clicked ? 6 : 3);
    }
}

}  // namespace
