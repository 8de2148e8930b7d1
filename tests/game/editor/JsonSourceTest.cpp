/*
 * Checks a JSON document that is edited as text, so comments, spacing and escapes outside an edit
 * survive. Each test parses a source, reads or edits it through a path of object keys and array
 * indexes, and compares the result, for edits the whole text. Refused edits must leave the text as
 * it was, and parse errors must name the document and line. The last test covers how numbers are
 * written for such edits.
 */
#include <gtest/gtest.h>

#include "game/editor/JsonSource.h"

namespace game {
namespace {

using Path = JsonSource::Path;

const char* const kText = R"(// leading comment
{ "a": 1, /* inline */ "list": [ [1, 2], [3, 4], [5, 6] ], // after list
  "obj": {},
  "name": "x\u00e9" }
)";

JsonSource Parsed(std::string text = kText) {
    auto parsed = JsonSource::Parse("t.json", std::move(text));
    EXPECT_TRUE(parsed) << parsed.ErrorMessage();
    return std::move(parsed).Value();
}

TEST(JsonSourceTest, ReadsValuesAndKeepsTheTextWhole) {
    JsonSource doc = Parsed();
    EXPECT_EQ(doc.Text(), kText);
    // A string in a path picks an object member and a size_t an array element, counted from zero:
    // list, then [3, 4], then 3.
    EXPECT_EQ(doc.NumberAt({std::string("list"), std::size_t(1), std::size_t(0)}), 3);
    // Reading decodes the escape to its two UTF-8 bytes, while Text() above still holds the escape
    // as written.
    EXPECT_EQ(doc.StringAt({std::string("name")}), "x\xc3\xa9");
    EXPECT_EQ(doc.TextAt({std::string("list"), std::size_t(2)}), "[5, 6]");
    // The empty path means the root object. Keys come in file order; sorted, name would stand
    // before obj.
    EXPECT_EQ(doc.KeysAt({}), (std::vector<std::string>{"a", "list", "obj", "name"}));
    EXPECT_FALSE(doc.Has({std::string("list"), std::size_t(3)}));
}

TEST(JsonSourceTest, EditsTouchOnlyTheirOwnText) {
    // Each expected text is the complete document, so a stray change anywhere fails the case, not
    // just one at the edited value.
    struct Case {
        const char* what;
        std::function<platform::Result<void>(JsonSource&)> edit;
        const char* expected;
    };
    const Case cases[] = {
        {"replace an element",
         [](JsonSource& d) {
             return d.Replace({std::string("list"), std::size_t(1)}, "[7, 8]");
         },
         R"(// leading comment
{ "a": 1, /* inline */ "list": [ [1, 2], [7, 8], [5, 6] ], // after list
  "obj": {},
  "name": "x\u00e9" }
)"},
        {"set a present member", [](JsonSource& d) { return d.SetMember({}, "a", "2.5"); },
         R"(// leading comment
{ "a": 2.5, /* inline */ "list": [ [1, 2], [3, 4], [5, 6] ], // after list
  "obj": {},
  "name": "x\u00e9" }
)"},
        {"add a member to an empty object",
         [](JsonSource& d) { return d.SetMember({std::string("obj")}, "k", "true"); },
         R"(// leading comment
{ "a": 1, /* inline */ "list": [ [1, 2], [3, 4], [5, 6] ], // after list
  "obj": { "k": true },
  "name": "x\u00e9" }
)"},
        {"add a member after the last", [](JsonSource& d) { return d.SetMember({}, "z", "[]"); },
         R"(// leading comment
{ "a": 1, /* inline */ "list": [ [1, 2], [3, 4], [5, 6] ], // after list
  "obj": {},
  "name": "x\u00e9", "z": [] }
)"},
        {"append an element", [](JsonSource& d) { return d.Append({std::string("list")}, "[9, 9]"); },
         R"(// leading comment
{ "a": 1, /* inline */ "list": [ [1, 2], [3, 4], [5, 6], [9, 9] ], // after list
  "obj": {},
  "name": "x\u00e9" }
)"},
        {"remove the first element",
         [](JsonSource& d) {
             // The comma after the element goes with it, or the array would open with a comma.
             return d.Remove({std::string("list"), std::size_t(0)});
         },
         R"(// leading comment
{ "a": 1, /* inline */ "list": [ [3, 4], [5, 6] ], // after list
  "obj": {},
  "name": "x\u00e9" }
)"},
        {"remove the last element",
         [](JsonSource& d) {
             // With no element after it, the comma before it goes instead; a trailing comma would
             // not parse.
             return d.Remove({std::string("list"), std::size_t(2)});
         },
         R"(// leading comment
{ "a": 1, /* inline */ "list": [ [1, 2], [3, 4] ], // after list
  "obj": {},
  "name": "x\u00e9" }
)"},
        {"remove a member before a comment", [](JsonSource& d) { return d.Remove({std::string("a")}); },
         R"(// leading comment
{ /* inline */ "list": [ [1, 2], [3, 4], [5, 6] ], // after list
  "obj": {},
  "name": "x\u00e9" }
)"},
    };
    for (const Case& c : cases) {
        // A fresh document for each case keeps the edits from building on one another.
        JsonSource doc = Parsed();
        auto done = c.edit(doc);
        ASSERT_TRUE(done) << c.what << ": " << done.ErrorMessage();
        EXPECT_EQ(doc.Text(), c.expected) << c.what;
    }
}

TEST(JsonSourceTest, RemovingTheOnlyElementLeavesAnEmptyArray) {
    JsonSource doc = Parsed(R"({ "l": [ 5 ] })");
    ASSERT_TRUE(doc.Remove({std::string("l"), std::size_t(0)}));
    // Only the 5 goes, so the spaces on both sides of it remain.
    EXPECT_EQ(doc.Text(), R"({ "l": [  ] })");
    ASSERT_TRUE(doc.Append({std::string("l")}, "1"));
    // Appending to the blank array replaces those two spaces instead of adding to them, and writes
    // no comma.
    EXPECT_EQ(doc.Text(), R"({ "l": [ 1 ] })");
}

TEST(JsonSourceTest, BadEditsAndTextsAreRefusedAndChangeNothing) {
    JsonSource doc = Parsed();
    // The four refusals differ: a value that is not complete JSON, a path that leads nowhere, a
    // member set on a number, and an element appended to an object. They share one document, so
    // the text check after them covers all four.
    EXPECT_FALSE(doc.Replace({std::string("a")}, "[1,"));
    EXPECT_FALSE(doc.Replace({std::string("missing")}, "1"));
    EXPECT_FALSE(doc.SetMember({std::string("a")}, "k", "1"));
    EXPECT_FALSE(doc.Append({std::string("obj")}, "1"));
    EXPECT_EQ(doc.Text(), kText);
    // A repeated key would silently replace a value on load; the game refuses it, so does this.
    EXPECT_FALSE(doc.SetMember({}, "a", "1, \"a\": 2"));
    EXPECT_EQ(doc.Text(), kText);

    // In order: an unclosed object, a trailing comma, a missing colon, text after the root value,
    // a repeated key, an unclosed string and a lone minus sign.
    for (const char* bad :
         {"{", "{ \"a\": 1, }", "{ \"a\" 1 }", "[1] 2", "{ \"a\": 1, \"a\": 2 }", "\"x", "-"}) {
        auto parsed = JsonSource::Parse("bad.json", bad);
        ASSERT_FALSE(parsed) << bad;
        EXPECT_EQ(parsed.ErrorMessage().rfind("bad.json: line 1: ", 0), 0u) << parsed.ErrorMessage();
    }
}

TEST(JsonSourceTest, NumbersAreRoundedToFourDecimalsAndWrittenShort) {
    // The pair 0.123449 and 0.12345 sits on either side of the rounding point for the fourth
    // decimal. A small negative such as -0.00004 must lose its sign too, giving 0 and not -0.
    const std::pair<double, const char*> cases[] = {
        {0.3, "0.3"},
        {2, "2"},
        {-1.25, "-1.25"},
        {0.123449, "0.1234"},
        {0.12345, "0.1235"},
        {-0.00004, "0"},
        {1e-5, "0"},
        {1234.56789, "1234.5679"},
        {0.30000001192092896, "0.3"},  // a float's 0.3 written back as the file had it
    };
    for (auto [value, text] : cases) EXPECT_EQ(JsonSource::Number(value), text) << value;
}

}  // namespace
}  // namespace game
