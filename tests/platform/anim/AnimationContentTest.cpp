// Clips, controllers and curves as content files: loads that work, loads that fail with the place
// named, and what the content checker reports.
#include <gtest/gtest.h>

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ContentLoader.h"
#include "platform/scene/Node.h"
#include "tests/platform/anim/AnimProbe.h"
#include "tests/support/EngineFixture.h"
#include "tools/limber-content/ContentCheck.h"

namespace platform {
namespace {

// The asset root is set through a static call, so it outlives a single test. Each test here points
// it at the animation fixtures, and TearDown puts the normal content directory back, or later
// tests would look up their assets in the wrong place.
class AnimationContentTest : public limber::testing::EngineFixture {
protected:
    void SetUp() override { AssetDatabase::SetRoot(LIMBER_ANIM_FIXTURES); }
    void TearDown() override { AssetDatabase::SetRoot(LIMBER_CONTENT_DIR); }
};

TEST_F(AnimationContentTest, AGoodSceneBindsClipsControllersAndCurves) {
    auto loaded = ContentLoader::LoadScene(scene, "scenes/good");
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    Node& root = *loaded.Value().front();
    auto* probe = root.GetComponent<animtest::AnimProbe>();
    EXPECT_FLOAT_EQ(probe->curve.Evaluate(0.5f), 4);
    // 70 default frames of about 1/60 s make roughly 1.17 s of play, enough for the hand to reach
    // x = 1 and for the clip's event to fire. Comparing the whole call list also catches an event
    // that fires twice.
    Step(70);
    EXPECT_NEAR(root.Find("Arm/Hand")->LocalPosition().x, 1, 1e-6f);
    EXPECT_EQ(probe->calls, std::vector<std::string>{"MarkText done"});
    auto* animator = root.GetComponent<Animator>();
    EXPECT_TRUE(animator->IsInState("Off"));
    animator->SetTrigger("Flip");
    // SetTrigger just marks the trigger. The transition is taken during a frame, so a Step must
    // come before the state is checked.
    Step();
    EXPECT_TRUE(animator->IsInState("On"));
}

TEST_F(AnimationContentTest, BadClipsAndTargetsFailTheLoadWithThePlaceNamed) {
    struct Case {
        const char* scene;
        const char* message;
    };
    // Messages run from the outside in: scene file, node, component, then the clip or state and
    // the track or event. The last case differs because the fault lies in the clip file itself, so
    // the text names the clip slot, the file and the JSON field.
    const Case cases[] = {
        {"scenes/missing-path",
         "scenes/missing-path.json: Root: Animation: clip \"Wander\": track 0 (Arm/Hand position): no node "
         "\"Arm/Hand\" below \"Root\""},
        {"scenes/missing-method",
         "scenes/missing-method.json: Root: Animation: clip \"BadEvent\": event 0 (Launch): no component on "
         "\"Root\" has a bindable method \"Launch\""},
        {"scenes/animator-path",
         "scenes/animator-path.json: Root: Animator: state \"On\" clip \"Wander\": track 0 (Arm/Hand "
         "position): "
         "no node \"Arm/Hand\" below \"Root\""},
        {"scenes/bad-property",
         "scenes/bad-property.json: Root: Animation.clips[0]: animations/BadProperty.clip: "
         "tracks[0].property: "
         "unknown property \"AnimProbe.colour\": AnimProbe has no float, vector or colour field \"colour\""},
    };
    for (const Case& c : cases) {
        auto loaded = ContentLoader::LoadScene(scene, c.scene);
        ASSERT_FALSE(loaded) << c.scene;
        EXPECT_EQ(loaded.ErrorMessage(), c.message);
        // The cases share one scene. A failed load must leave no roots behind, both as a promise
        // to callers and so that the next case starts from an empty scene.
        EXPECT_TRUE(scene.Roots().empty()) << "nothing is half-loaded";
    }
}

TEST_F(AnimationContentTest, TheContentCheckerReportsBadClipAndControllerFiles) {
    std::vector<std::string> errors = tools::ContentCheck::Run({LIMBER_ANIM_FIXTURES});
    // The comparison below goes by index, so the order counts: the files come sorted by path. The
    // fault in BadKeys.clip appears twice, once through the controller whose state uses the clip
    // and once for the clip file itself.
    std::vector<std::string> expected = {
        "animations/BadController.controller: states[0].clip: animations/BadKeys.clip: tracks[0].curves.y: "
        "keys "
        "out of time order: key 2 at 0.25 s does not come after key 1 at 0.5 s",
        "animations/BadKeys.clip: tracks[0].curves.y: keys out of time order: key 2 at 0.25 s does not come "
        "after key 1 at 0.5 s",
        "animations/BadProperty.clip: tracks[0].property: unknown property \"AnimProbe.colour\": AnimProbe "
        "has "
        "no float, vector or colour field \"colour\"",
    };
    // The scene files fail too (each is listed once, after the asset files sorted before them).
    ASSERT_GE(errors.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(errors[i], expected[i]);
    // Three asset errors plus four more, as many as the failing scenes in the load test above. A
    // new broken fixture under this root changes the total.
    EXPECT_EQ(errors.size(), expected.size() + 4);
}

}  // namespace
}  // namespace platform
