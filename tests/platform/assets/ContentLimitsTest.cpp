// Hostile content: documents nested or repeated to exhaust the loader, template chains and budgets,
// and references that could bind the wrong node.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ContentLoader.h"
#include "platform/assets/JsonDocument.h"
#include "tests/platform/assets/TestComponents.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace platform;
using assetstest::Probe;

// Joins copies of a piece; zero times gives an empty string. The space is reserved up front so the
// million-fold inputs below don't regrow the string, which also means the count must not be
// negative: the cast would turn it into a huge size.
std::string Repeat(std::string_view piece, int times) {
    std::string out;
    out.reserve(piece.size() * std::size_t(times));
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

/// A content folder of its own, written by the test and dropped afterwards.
class ContentLimits : public limber::testing::EngineFixture {
protected:
    // The test's own name is part of the folder name, so tests in this fixture don't share files.
    // The initializer runs while the fixture is being constructed, when the current test is
    // already known.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() /
        ("limber-limits-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());

    void SetUp() override {
        // Files left by a run that never reached its teardown would otherwise be loadable as
        // templates here.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        AssetDatabase::SetRoot(root);
        assetstest::RegisterTuneAssets();
    }
    void TearDown() override {
        // The root is moved back before the folder is deleted, so it doesn't go on naming a folder
        // that is gone, and later tests find the real content again.
        AssetDatabase::SetRoot(LIMBER_CONTENT_DIR);
        std::filesystem::remove_all(root);
    }

    // Makes the parent folders first, so names such as "root/T0.json" work. The stream is a
    // temporary that closes at the end of its statement, so the file is complete before a load can
    // read it.
    void Write(const std::string& name, const std::string& text) {
        std::filesystem::path path = root / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // Loads one tree from text. "test.json" is a label that error messages start with; no such
    // file is written.
    Result<Node*> Load(const std::string& text) { return ContentLoader::LoadTree("test.json", text, scene); }
};

struct Refused {
    const char* what;
    // A function rather than a string, so each large input is built when its case runs instead of
    // all of them at once.
    std::function<std::string()> text;
    const char* message;  // the error contains this
};

TEST_F(ContentLimits, DeepOrRepeatedValuesAreRefusedWhileParsingWithShortMessages) {
    // The limit of 256 levels counts the enclosing object. A layer of 255 brackets inside the node
    // object makes exactly 256, so it parses and is refused later as an unknown layer, while a
    // million brackets are stopped in the parser.
    const Refused cases[] = {
        {"a layer nested a million deep",
         [] { return R"({"name": "A", "layer": )" + Repeat("[", 1000000) + Repeat("]", 1000000) + "}"; },
         "test.json: (file): values nest deeper than 256 levels at layer"},
        {"objects nested deep in a field",
         [] {
             // The root object, the components array and the component take three levels before
             // the 300 nested objects begin, so the limit is passed inside "stops" and the error's
             // path runs through its x keys.
             return R"({"name": "A", "components": [{"type": "Probe", "stops": )" + Repeat(R"({"x": )", 300) +
                    "1" + Repeat("}", 300) + "}]}";
         },
         "values nest deeper than 256 levels at components[0].stops.x.x"},
        {"nesting just inside the bound reaches the node reader",
         [] { return R"({"name": "A", "layer": )" + Repeat("[", 255) + Repeat("]", 255) + "}"; },
         "test.json: A: layer: unknown layer [[[["},
        {"a repeated node key", [] { return R"({"name": "A", "name": "B"})"; },
         "test.json: (file): duplicate key \"name\" at name"},
        {"a repeated field in the second component",
         [] {
             return R"({"name": "A", "components": [{"type": "Receiver"}, {"type": "Probe", "count": 1,
                        "count": 2}]})";
         },
         "duplicate key \"count\" at components[1].count"},
        {"a key repeated far into a big object",
         [] {
             // Keys k0 to k39 come first and k3 returns after them, so the check has to remember
             // names across the whole object, not just compare neighbours.
             std::string keys;
             for (int i = 0; i < 40; ++i) keys += "\"k" + std::to_string(i) + "\": 1, ";
             return R"({"name": "A", "layer": {)" + keys + R"("k3": 2}})";
         },
         "test.json: (file): duplicate key \"k3\" at layer.k3"},
        {"a key repeated in the second of two big siblings, the first's keys forgotten",
         [] {
             // Both objects hold k0 to k39. Those in the second are not duplicates of the first's,
             // so the error must name the k3 repeated within the second object, with index 1 in
             // its path.
             std::string keys;
             for (int i = 0; i < 40; ++i) keys += "\"k" + std::to_string(i) + "\": 1, ";
             return R"([{"name": "A", "layer": {)" + keys + R"("end": 0}}, {"name": "B", "layer": {)" + keys +
                    R"("k3": 2}}])";
         },
         "duplicate key \"k3\" at [1].layer.k3"},
        {"a repeated key in a scene file's second root",
         [] { return R"([{"name": "A"}, {"name": "B", "children": [], "children": []}])"; },
         "duplicate key \"children\" at [1].children"},
        {"a long unknown layer list is shown cut",
         [] { return R"({"name": "A", "layer": [)" + Repeat("12345678, ", 100000) + "0]}"; },
         "layer: unknown layer [12345678, 12345678, "},
        {"a long name is shown cut",
         [] {
             return R"({"name": "A", "components": [{"type": "Probe", "node": "@)" + Repeat("x", 100000) +
                    "\"}]}";
         },
         "Probe.node: unknown reference \"@xxxxxxxx"},
        {"a long asset name is shown cut",
         [] {
             return R"({"name": "A", "components": [{"type": "Probe", "tune": ")" + Repeat("t", 100000) +
                    "\"}]}";
         },
         "Probe.tune: bad asset name \"tttttttt"},
        {"an unterminated long string", [] { return R"({"name": ")" + Repeat("y", 100000); },
         "test.json: (file): malformed JSON"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = c.text();
        // Text that starts with an array is a scene file with several roots and needs the other
        // loader call; an object is a single tree.
        std::string error = text.front() == '['
                                ? ContentLoader::LoadRoots("test.json", text, scene).ErrorMessage()
                                : Load(text).ErrorMessage();
        // On a mismatch just the first 400 characters are printed, so an error that wrongly
        // carried a whole input would not flood the output.
        EXPECT_NE(error.find(c.message), std::string::npos) << error.substr(0, 400);
        EXPECT_LT(error.size(), 500u) << "an outside value is never shown whole";
        // A refused load must leave no node behind, which also lets the next case start from an
        // empty scene.
        EXPECT_EQ(scene.NodeCount(), 0);
    }
}

TEST_F(ContentLimits, ExcerptsStayShortAndKeepTheirText) {
    using V = JsonDocument::Value;
    // A value that fits comes back unchanged, with the same spacing as the input.
    EXPECT_EQ(JsonDocument::Excerpt(V::parse(R"({"a": [1, "b", null]})")), R"({"a": [1, "b", null]})");
    EXPECT_EQ(JsonDocument::Quote("plain"), "\"plain\"");
    EXPECT_EQ(JsonDocument::Quote("line\nbreak"), "\"line\\nbreak\"");
    std::string longName(200, 'n');
    // The dots stand inside the closing quote and come on top of the limit, so a cut text is
    // longer than kMaxExcerpt.
    EXPECT_EQ(JsonDocument::Quote(longName), "\"" + std::string(JsonDocument::kMaxExcerpt, 'n') + "...\"");
    // A cut never splits a UTF-8 sequence (the excerpt stays valid text).
    std::string accents = Repeat("\xc3\xa9", 100);
    std::string quoted = JsonDocument::Quote(accents);
    // Each accented letter takes two bytes, so 100 of them make 200 bytes and the cut keeps
    // kMaxExcerpt / 2 whole letters. The division rounds down, so with an odd limit the stray half
    // letter would be dropped.
    EXPECT_EQ(quoted, "\"" + Repeat("\xc3\xa9", int(JsonDocument::kMaxExcerpt / 2)) + "...\"");
    V big = V::array();
    for (int i = 0; i < 1000; ++i) big.push_back(i);
    // The three extra bytes are the dots that mark a cut.
    EXPECT_LE(JsonDocument::Excerpt(big).size(), JsonDocument::kMaxExcerpt + 3);
}

TEST_F(ContentLimits, TemplatesShareOneNodeBudget) {
    // Each template is under the per-load limit; the store as a whole is not.
    constexpr int kBigNodes = ContentLoader::kMaxTemplateNodes / 3;
    // The root, kBigNodes - 2 children from the repeat and one last child without a comma give
    // exactly kBigNodes nodes. With the limit of 200000 that is 66666, and each Copy adds its own
    // root for 66667. Three copies come to 200001, over the limit even before Big itself is
    // counted.
    Write("Big.json", R"({"name": "Big", "children": [)" + Repeat("{},", kBigNodes - 2) + "{}]}");
    for (int i = 0; i < 3; ++i)
        Write("Copy" + std::to_string(i) + ".json", R"({"name": "Copy", "children": [{"template": "Big"}]})");
    // The three templates are named as references in a component field, so the budget is tested
    // without placing their nodes in the scene.
    Result<Node*> loaded = Load(R"({"name": "A", "components": [{"type": "Probe",
        "nodes": ["Copy0", "Copy1", "Copy2"]}]})");
    ASSERT_FALSE(loaded.Ok());
    EXPECT_NE(loaded.ErrorMessage().find("template \"Copy2\": Copy2.json: (file): templates would hold more "
                                         "than 200000 nodes in all"),
              std::string::npos)
        << loaded.ErrorMessage();
    // Templates that loaded before the refusal stay in the store; the one that was refused must
    // not be left there half built.
    EXPECT_TRUE(AssetDatabase::IsTemplateLoaded("Copy1"));
    EXPECT_FALSE(AssetDatabase::IsTemplateLoaded("Copy2"));
    EXPECT_LE(AssetDatabase::TemplateStore().NodeCount(), ContentLoader::kMaxTemplateNodes);
    EXPECT_EQ(scene.NodeCount(), 0);
}

TEST_F(ContentLimits, TemplateChainsAreBoundedInLoadsAndInLevels) {
    // Each template's root is the next one: no levels added, but one nested load per template.
    for (int i = 0; i < 1000; ++i)
        Write("root/T" + std::to_string(i) + ".json",
              R"({"template": "root/T)" + std::to_string(i + 1) + "\"}");
    // Ends the chain with a real node, so the load can be refused for its length alone and not for
    // a missing template.
    Write("root/T1000.json", R"({"name": "End"})");
    // Each template puts the next one a level down.
    for (int i = 0; i < 30; ++i)
        Write("child/T" + std::to_string(i) + ".json",
              R"({"name": "L", "children": [{"template": "child/T)" + std::to_string(i + 1) + "\"}]}");
    // T0 to T30 give 31 nodes named L, one below the other, and Deep under the last makes 32
    // levels. Loading T0 nests 31 templates, which stays within the bound of 32, so this chain
    // tests node depth instead.
    Write("child/T30.json", R"({"name": "L", "children": [{"name": "Deep"}]})");
    // A single file whose root has 40 nodes in a line below it, so depth is used up without any
    // nested template loads.
    Write("child/Tall.json", R"({"name": "L", "children": [)" + Repeat(R"({"name": "N", "children": [)", 40) +
                                 Repeat("]}", 40) + "]}");

    // Wraps the inner node in the given number of unnamed nodes. With the outermost at depth 0,
    // the inner node lands at a depth equal to that number.
    auto nest = [](int levels, const std::string& inner) {
        return Repeat(R"({"children": [)", levels) + inner + Repeat("]}", levels);
    };
    // Depth 64 is the deepest allowed. With 33 wrappers T0 sits at depth 33 and Deep 31 further
    // down, at 64, so it loads; 34 wrappers put Deep at 65. Tall under 30 wrappers reaches 30 + 40
    // = 70 and is refused too.
    struct Case {
        const char* what;
        std::string text;
        const char* message;  // empty: loads
    } cases[] = {
        {"a thousand templates each the next one's root", nest(1, R"({"template": "root/T0"})"),
         "templates nest deeper than 32 levels (from root/T0)"},
        {"the same chain named by reference", R"({"components": [{"type": "Probe", "node": "root/T0"}]})",
         "templates nest deeper than 32 levels (from root/T0)"},
        {"a chain of 32 levels placed as deep as it fits", nest(33, R"({"template": "child/T0"})"), ""},
        {"the chain placed a level deeper", nest(34, R"({"template": "child/T0"})"),
         "child/T0: nodes nest deeper than 64 levels"},
        {"a tall template placed 30 levels down", nest(30, R"({"template": "child/Tall"})"),
         "child/Tall: nodes nest deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Result<Node*> loaded = Load(c.text);
        if (!*c.message) {
            ASSERT_TRUE(loaded.Ok()) << loaded.ErrorMessage();
            // Unnamed nodes are found as "Node". The search starts at the loaded root, which is
            // the first of the 33 wrappers, so the path names the other 32.
            EXPECT_NE(loaded.Value()->Find(Repeat("Node/", 32) + Repeat("L/", 31) + "Deep"), nullptr);
            // Removed at once, because the refused cases after it expect an empty scene.
            scene.DestroyImmediate(*loaded.Value());
            continue;
        }
        ASSERT_FALSE(loaded.Ok());
        EXPECT_NE(loaded.ErrorMessage().find(c.message), std::string::npos) << loaded.ErrorMessage();
        EXPECT_EQ(scene.NodeCount(), 0);
    }
}

TEST_F(ContentLimits, AReferenceMustNameOneNode) {
    // Bone appears twice, each time with a Probe, so an override of it is ambiguous; Tip appears
    // once and can still be addressed.
    Write("Pair.json", R"({"name": "Pair", "children": [{"name": "Bone", "components": [{"type": "Probe"}]},
                                                         {"name": "Bone", "components": [{"type": "Probe"}]},
                                                         {"name": "Tip"}]})");
    // Repeated names are allowed in themselves; the refusal comes when a reference or override
    // matches more than one node. The whole path counts: "@Row/Cell" loads although there are two
    // Rows, because just one of them has a Cell.
    struct Case {
        const char* what;
        const char* text;
        const char* message;  // empty: loads
    } cases[] = {
        {"repeated names nobody refers to",
         R"({"name": "A", "children": [{"name": "Row"}, {"name": "Row"}], "components": [{"type": "Probe"}]})",
         ""},
        {"a node reference to a repeated name",
         R"({"name": "A", "children": [{"name": "Row"}, {"name": "Row"}],
             "components": [{"type": "Probe", "node": "@Row"}]})",
         "A: Probe.node: reference \"@Row\" names more than one node"},
        {"a component reference through a repeated name",
         R"({"name": "A", "children": [{"name": "Row", "children": [{"name": "X", "components": [{"type": "Receiver"}]}]},
             {"name": "Row", "children": [{"name": "X", "components": [{"type": "Receiver"}]}]}],
             "components": [{"type": "Probe", "receiver": "@Row/X:Receiver"}]})",
         "A: Probe.receiver: reference \"@Row/X:Receiver\" names more than one node"},
        {"an event target through a repeated name",
         R"({"name": "A", "children": [{"name": "R", "components": [{"type": "Receiver"}]},
             {"name": "R", "components": [{"type": "Receiver"}]}],
             "components": [{"type": "Probe", "onHit": {"target": "@R:Receiver", "method": "Add"}}]})",
         "A: Probe.onHit: reference \"@R:Receiver\" names more than one node"},
        {"a template override of a repeated name",
         R"({"name": "A", "children": [{"template": "Pair", "set": {"Bone:Probe": {"count": 2}}}]})",
         "A/Pair: set: \"Bone\" names more than one node in template \"Pair\""},
        {"a path that only one of two same-named parents continues",
         R"({"name": "A", "children": [{"name": "Row"}, {"name": "Row", "children": [{"name": "Cell"}]}],
             "components": [{"type": "Probe", "node": "@Row/Cell"}]})",
         ""},
        {"a unique node inside a template with repeated names",
         R"({"name": "A", "children": [{"template": "Pair", "set": {"Tip": {"active": false}}}]})", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Result<Node*> loaded = Load(c.text);
        if (!*c.message) {
            ASSERT_TRUE(loaded.Ok()) << loaded.ErrorMessage();
            // The path binds the one node it names, here under the second Row.
            auto* probe = loaded.Value()->GetComponent<Probe>();
            // Two of the loading cases skip this check: one has a Probe with no node set, the
            // other has no Probe on its root. It applies to the "@Row/Cell" case.
            if (Node* bound = probe ? probe->node : nullptr) {
                EXPECT_EQ(bound->Name(), "Cell");
            }
            scene.DestroyImmediate(*loaded.Value());
            continue;
        }
        ASSERT_FALSE(loaded.Ok());
        EXPECT_NE(loaded.ErrorMessage().find(c.message), std::string::npos) << loaded.ErrorMessage();
        // References are found ambiguous after the text has parsed, so this shows that nodes built
        // by then are taken out of the scene again.
        EXPECT_EQ(scene.NodeCount(), 0);
    }
    // Roots of a scene file are names too.
    Result<std::vector<Node*>> roots = ContentLoader::LoadRoots(
        "test.json", R"([{"name": "Twin"}, {"name": "Twin"}, {"name": "P", "components": [{"type": "Probe",
                         "node": "@Twin"}]}])",
        scene);
    // The two Twins sit side by side at the top of the file with no common parent, and the
    // reference comes from a third root, so names are looked up across all roots of the load.
    ASSERT_FALSE(roots.Ok());
    EXPECT_NE(roots.ErrorMessage().find("P: Probe.node: reference \"@Twin\" names more than one node"),
              std::string::npos)
        << roots.ErrorMessage();
}

}  // namespace
