// The test content under content/tests loads with the real component types and runs headless.
#include <gtest/gtest.h>

#include <optional>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ContentLoader.h"
#include "platform/assets/Instantiate.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Layers.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace platform;

class ContentFiles : public limber::testing::EngineFixture {
protected:
    // The asset root is static state shared by the whole test program, so it is set again before
    // each test instead of relying on what an earlier test left.
    void SetUp() override { AssetDatabase::SetRoot(LIMBER_CONTENT_DIR); }
};

TEST_F(ContentFiles, ProjectSettingsNameTheLayersAndTags) {
    const ProjectSettings* project = AssetDatabase::Project();
    // This one must stop the test, because the lines below dereference the pointer.
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->productName, "Limber");
    for (const char* layer : {"Default", "UI", "Ground", "Preview"})
        EXPECT_GE(Layers::NameToLayer(layer), 0) << layer;
    for (const char* tag : {"MainScene", "TextBox", "KissPoint", "MainCamera"})
        EXPECT_TRUE(project->HasTag(tag)) << tag;
    EXPECT_EQ(project->windowWidth, 540);
    EXPECT_EQ(project->windowHeight, 960);
    EXPECT_EQ(project->referenceWidth, 1080);
    EXPECT_EQ(project->referenceHeight, 1920);
    EXPECT_FALSE(project->windowMultisampling.has_value()) << "the window decides by its renderer";
}

TEST(ProjectSettingsWindow, MultisamplingIsACountOrAutoAndAnythingElseIsRefused) {
    struct Case {
        const char* window;
        // No value means the key is absent or "auto"; a 0 is a count that was asked for, so the
        // two must not be merged.
        std::optional<int> samples;
        const char* error;  // empty: read
    };
    // The accepted 16 and refused 17 pin the upper bound. Some errors give just the start of the
    // message, enough to show which key was blamed.
    for (const Case& c : std::vector<Case>{
             {R"({"width": 540, "height": 960})", std::nullopt, ""},
             {R"({"width": 540, "height": 960, "msaa": "auto"})", std::nullopt, ""},
             {R"({"width": 540, "height": 960, "msaa": 0})", 0, ""},
             {R"({"width": 540, "height": 960, "msaa": 16})", 16, ""},
             {R"({"width": 540, "height": 960, "msaa": 17})", std::nullopt,
              "window.msaa: expected a whole number from 0 to 16 or \"auto\""},
             {R"({"width": 540, "height": 960, "msaa": "on"})", std::nullopt, "window.msaa"},
             {R"({"width": 540, "height": 960, "vsync": 1})", std::nullopt, "window: unknown key \"vsync\""},
             {R"({"width": 0, "height": 960})", std::nullopt, "window.width"},
             {R"({"height": 960, "msaa": 4})", std::nullopt, "window: expected"},
         }) {
        // The rest of the project is a minimal valid one, so a refusal can come from the window
        // object alone.
        std::string text = std::string(R"({"layers": {"Default": 0}, "window": )") + c.window + "}";
        Result<ProjectSettings> read = ProjectSettings::Parse("project.json", text);
        // An empty error string starts with its terminator, so this is false for the cases that
        // should parse.
        if (*c.error) {
            ASSERT_FALSE(read) << c.window;
            EXPECT_NE(read.ErrorMessage().find(c.error), std::string::npos) << read.ErrorMessage();
            continue;
        }
        ASSERT_TRUE(read) << c.window << ": " << read.ErrorMessage();
        EXPECT_EQ(read.Value().windowMultisampling, c.samples) << c.window;
        EXPECT_EQ(read.Value().windowWidth, 540);
    }
}

TEST_F(ContentFiles, TestSceneWithNestedTemplatesLoadsAndRuns) {
    Result<std::vector<Node*>> roots = ContentLoader::LoadScene(scene, "tests/scenes/Drop");
    ASSERT_TRUE(roots.Ok()) << roots.ErrorMessage();
    ASSERT_EQ(roots.Value().size(), 2u);
    Node* high = scene.Find("Stack/High");
    Node* low = scene.Find("Stack/Low");
    ASSERT_TRUE(high && low);
    EXPECT_EQ(scene.Find("Ground")->Layer(), Layers::NameToLayer("Ground"));
    EXPECT_EQ(high->GetComponent<Rigidbody>()->Mass(), 5);
    EXPECT_EQ(low->GetComponent<Rigidbody>()->Mass(), 2);
    EXPECT_NE(high->Find("Top"), nullptr);
    // Colour bytes map to floats by division by 255, so 0xc0, which is 192, becomes about 0.753.
    // The expected value uses the same division because the comparison is for equality.
    EXPECT_EQ(low->GetComponent<MeshRenderer>()->color,
              Color(0xc0 / 255.0f, 0x80 / 255.0f, 0x40 / 255.0f, 1));

    // Taken before any step, as the fall is measured against it.
    float start = high->Position().y;
    Step(120);
    // The crates fell and came to rest on the ground and on each other, not through it.
    EXPECT_LT(high->Position().y, start - 0.5f);
    // The bounds leave slack, so they don't depend on the exact resting height: low staying above
    // 0.3 shows the ground held it, and high resting more than 0.5 above low shows the crates did
    // not sink into each other.
    EXPECT_GT(low->Position().y, 0.3f);
    EXPECT_GT(high->Position().y, low->Position().y + 0.5f);

    // A further stack made at run time joins the running scene.
    Result<Node*> stack = AssetDatabase::LoadTemplate("tests/templates/CrateStack");
    ASSERT_TRUE(stack.Ok()) << stack.ErrorMessage();
    // The copy goes under the existing Stack node, and its name is the template's with "(Clone)"
    // added.
    Node* more = Instantiate(*stack.Value(), scene.Find("Stack"));
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->Name(), "CrateStack(Clone)");
    Step(10);
}

}  // namespace
