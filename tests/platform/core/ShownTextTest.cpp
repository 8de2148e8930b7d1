#include <gtest/gtest.h>

#include <string>

#include "platform/core/ShownText.h"

namespace platform {
namespace {

TEST(ShownTextTest, OutsideTextIsEscapedAndCutToOneShortLine) {
    using namespace std::string_literals;
    struct Case {
        std::string text;
        std::string shown;
    } cases[] = {
        {"HandLeft", "HandLeft"},
        {"Ünïcode ✓", "Ünïcode ✓"},
        {"say \"hi\" \\ there", "say \\\"hi\\\" \\\\ there"},
        {"a\nb\tc\rd"s + '\0' + "e\x7f", "a\\nb\\tc\\u000Dd\\u0000e\\u007F"},
        {"right\u202Eto left\u2066\u200F", "right\\u202Eto left\\u2066\\u200F"},
        {"\xC2\x85next line", "\\u0085next line"},
        {"bad \xFF\xC3 bytes \xE0\x80\x80", "bad \\xFF\\xC3 bytes \\xE0\\x80\\x80"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShownText(c.text), c.shown) << c.shown;

    // A 3 MB name shows as its first bytes, never split inside a character.
    std::string huge(3u << 20, 'x');
    // The three extra bytes are the dots marking the cut.
    EXPECT_EQ(ShownText(huge).size(), kShownTextBytes + 3);
    EXPECT_EQ(QuotedText(huge, 4), "\"xxxx...\"");
    // The é takes bytes three and four, so a limit of 3 falls inside it and the whole character
    // goes.
    EXPECT_EQ(ShownText("abé", 3), "ab...");
    EXPECT_EQ(QuotedText(""), "\"\"");
}

}  // namespace
}  // namespace platform
