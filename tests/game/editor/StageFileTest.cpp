/*
 * Edits a stage's JSON as text and checks that nothing but the edited part changes. SetUp reads
 * one fixture twice, as a raw string and as a StageFile; the tests edit the StageFile and compare
 * its text with the raw string. Two tests also load the edited text into a scene, to prove that a
 * value reaches its node or component and not just the right place in the text. Saves go to a
 * temporary folder, not over the fixture.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/character/StartHandleSet.h"
#include "game/editor/StageFile.h"
#include "game/goals/CheckPointsSet.h"
#include "platform/assets/ContentLoader.h"
#include "platform/core/CheckedFile.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace game {
namespace {

namespace fs = std::filesystem;

const fs::path kFixture = fs::path(LIMBER_CONTENT_DIR) / "tests" / "stages" / "01-fixture.json";

// The whole file; empty when it cannot be read.
std::string ReadAll(const std::filesystem::path& path) {
    // A failed read turns into an empty string and not a test failure, so a caller notices it
    // through the comparison with `original`.
    auto text = platform::CheckedFile::Read(path, std::size_t(1) << 24);
    return text ? std::move(text).Value() : std::string();
}

class StageFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time apart. Tests within one
        // process share the name, so each one starts by emptying the folder.
        folder = fs::temp_directory_path() / ("limber-stagefile-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        original = ReadAll(kFixture);
        auto read = StageFile::Read(kFixture);
        ASSERT_TRUE(read) << read.ErrorMessage();
        file = std::move(read).Value();
    }
    void TearDown() override { fs::remove_all(folder); }

    // The saved text loaded as the game loads it: the stage's root in a scene that never runs.
    platform::Node* Load(const std::string& text) {
        auto roots = platform::ContentLoader::LoadFile("saved.json", text, scratch);
        // EXPECT and not ASSERT, because ASSERT returns without a value and so needs a void
        // function. The failure is recorded and null returned, so callers check the root before
        // using it.
        EXPECT_TRUE(roots) << roots.ErrorMessage();
        return roots ? roots->front() : nullptr;
    }

    fs::path folder;
    std::string original;
    StageFile file;
    // A member and not a local of Load, so that the scene outlives the call and the returned root
    // can still be inspected.
    platform::Scene scratch{"Scratch", false};
};

TEST_F(StageFileTest, AnUneditedSaveIsByteIdentical) {
    fs::path out = folder / "01-fixture.json";
    ASSERT_TRUE(file.Save(out));
    EXPECT_EQ(ReadAll(out), original);
}

TEST_F(StageFileTest, MovingATargetChangesOnlyThatValue) {
    ASSERT_TRUE(file.SetElement({"CheckPoints"}, "CheckPointsSet", "positions", 0,
                                StageFile::Vector({0.41f, 0.2f, 0})));
    std::string expected = original;
    std::string from = "\"positions\": [[0.3, 0.14, 0]]";
    // 0.41f has to be written as 0.41, not with the digits of its nearest float, and a whole
    // number without a decimal point. If the fixture no longer holds `from`, find gives npos and
    // replace throws, so the test cannot pass by comparing unchanged text.
    expected.replace(expected.find(from), from.size(), "\"positions\": [[0.41, 0.2, 0]]");
    EXPECT_EQ(file.Text(), expected);

    platform::Node* root = Load(file.Text());
    ASSERT_TRUE(root);
    auto* set = root->Find("CheckPoints")->GetComponent<CheckPointsSet>();
    ASSERT_EQ(set->positions.size(), 1u);
    EXPECT_FLOAT_EQ(set->positions[0].x, 0.41f);
}

TEST_F(StageFileTest, FieldsOfTemplateInstancesGoInTheirSetBlock) {
    // The player is a bare instance: its start pose makes a "set" of its own.
    ASSERT_TRUE(
        file.SetField({"Player", "Handles"}, "StartHandleSet", "wristL", StageFile::Vector({0.3f, 1.2f, 0})));
    // The check point's instance has one already; its entry for the component gains the field.
    ASSERT_TRUE(file.SetField({"CheckPoints", "FrontFoot"}, "CheckPoint", "radius", "0.2"));
    // The path runs through the instance FrontFoot to a node inside its template, so the value
    // lands in FrontFoot's "set" under the key "Star", relative to the instance.
    ASSERT_TRUE(file.SetNodeValue({"CheckPoints", "FrontFoot", "Star"}, "position",
                                  StageFile::Vector({0, 0, -0.32f})));
    // A node the file writes itself takes its value directly.
    ASSERT_TRUE(file.SetNodeValue({"Crate"}, "position", StageFile::Vector({0.5f, 0.1f, 0})));
    // A key in "set" is the node's path below the instance, a colon and the component type. For
    // the instance's own root the path is empty, which gives the ":CheckPoint" expected further
    // down.
    EXPECT_NE(
        file.Text().find(
            R"({ "template": "characters/Actor", "name": "Player", "set": { "Handles:StartHandleSet": { "wristL": [0.3, 1.2, 0] } } })"),
        std::string::npos)
        << file.Text();
    EXPECT_NE(
        file.Text().find(
            R"(":CheckPoint": { "bodyPart": "FootLeft", "radius": 0.2 }, "Star": { "position": [0, 0, -0.32] })"),
        std::string::npos)
        << file.Text();
    // rfind with start 0 can match at the very beginning only, so this is a starts-with test on
    // all that precedes the first brace.
    EXPECT_EQ(file.Text().rfind(original.substr(0, original.find('{')), 0), 0u)
        << "the leading comments stay";

    platform::Node* root = Load(file.Text());
    ASSERT_TRUE(root);
    auto* pose = root->Find("Player/Handles")->GetComponent<StartHandleSet>();
    EXPECT_FLOAT_EQ(pose->wristL.x, 0.3f);
    EXPECT_FLOAT_EQ(pose->wristL.y, 1.2f);
    EXPECT_FLOAT_EQ(root->Find("Crate")->LocalPosition().x, 0.5f);
}

TEST_F(StageFileTest, ChildrenAndArrayElementsAreAddedAndRemoved) {
    ASSERT_TRUE(
        file.AddChild({"CheckPoints"}, R"({ "template": "stages/parts/CheckPoint", "name": "Point2" })"));
    // The fixture has one position, so index 1 equals the array's size and appends.
    ASSERT_TRUE(file.SetElement({"CheckPoints"}, "CheckPointsSet", "positions", 1, "[0, 1, 0]"));
    EXPECT_TRUE(file.WritesNode({"CheckPoints", "Point2"}));
    ASSERT_TRUE(file.Check());
    // The array now has two elements; index 5 would leave a gap and is refused.
    EXPECT_FALSE(file.SetElement({"CheckPoints"}, "CheckPointsSet", "positions", 5, "[0, 1, 0]"));

    // Undoing both additions must give back the original bytes, so removal also has to take out
    // the commas and spacing that the additions brought in.
    ASSERT_TRUE(file.RemoveNode({"CheckPoints", "Point2"}));
    ASSERT_TRUE(file.RemoveElement({"CheckPoints"}, "CheckPointsSet", "positions", 1));
    EXPECT_EQ(file.Text(), original);
    // Only what the file writes itself can be removed.
    EXPECT_FALSE(file.RemoveNode({"Player", "Handles"}));
    EXPECT_FALSE(file.SetNodeValue({"NoSuchNode"}, "position", "[0, 0, 0]"));
}

TEST_F(StageFileTest, ASaveThatWouldBreakTheStageIsRefusedAndTheFileKept) {
    fs::path out = folder / "01-fixture.json";
    { std::ofstream(out, std::ios::binary) << original; }
    // `json` is raw JSON text, so a string value carries its own quotes. An empty `node` path
    // addresses the stage's root.
    struct Case {
        const char* what;
        std::vector<std::string> node;
        const char* type;
        const char* field;
        const char* json;
        const char* message;  // a part of the check's message
    };
    const Case cases[] = {
        {"a reference to nothing", {}, "Stage", "playerActor", "\"@Nobody:ActorNew\"", "Nobody"},
        {"an unknown body part",
         {"CheckPoints", "FrontFoot"},
         "CheckPoint",
         "bodyPart",
         "\"Elbow\"",
         "bodyPart"},
        {"a value of the wrong kind",
         {"CheckPoints", "FrontFoot"},
         "CheckPoint",
         "radius",
         "\"big\"",
         "radius"},
    };
    for (const Case& c : cases) {
        // Each case edits its own copy; otherwise the first bad value would stay in and make the
        // later saves fail for the wrong reason.
        StageFile edited = file;
        // SetField accepts these values, since they are well-formed JSON. It is Save that judges
        // their meaning.
        ASSERT_TRUE(edited.SetField(c.node, c.type, c.field, c.json)) << c.what;
        auto saved = edited.Save(out);
        ASSERT_FALSE(saved) << c.what;
        EXPECT_NE(saved.ErrorMessage().find(c.message), std::string::npos)
            << c.what << ": " << saved.ErrorMessage();
        EXPECT_EQ(ReadAll(out), original) << c.what;
    }
    // Nothing is left beside the file either.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace game
