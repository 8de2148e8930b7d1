/*
 * Checks animation clips from JSON text to moved nodes. A clip is parsed first, which finds faults
 * in the text itself; it is then bound to a root node, which finds the nodes, components and
 * methods it names; sampling the binding at a time writes the values into them. The tests follow
 * that order and look at the nodes and components afterwards, or compare the error message of the
 * stage that should refuse the clip. The AnimProbe and Level components supply fields and methods
 * to animate.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/ClipBinding.h"
#include "platform/scene/Node.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/platform/anim/AnimProbe.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ExpectNear.h"

namespace platform {
namespace {

using animtest::AnimProbe;

// A parse error is reported here with its message and gives null, so callers assert on the pointer
// before they use it. ASSERT_TRUE cannot be used in a function that returns a value.
std::shared_ptr<AnimationClip> Clip(const char* text) {
    Result<std::shared_ptr<AnimationClip>> c =
        AnimationClip::Parse("animations/Test.clip", "animations/Test", text);
    EXPECT_TRUE(c.Ok()) << c.ErrorMessage();
    return c.Ok() ? c.Value() : nullptr;
}

// Root and its child Icon each carry a probe. The members are built in the order they are
// declared, so root has to stay above child, and each node above its probe.
class AnimationClipTest : public limber::testing::EngineFixture {
protected:
    Node& root = scene.CreateNode("Root");
    Node& child = scene.CreateNode("Icon", &root);
    AnimProbe& probe = child.AddComponent<AnimProbe>();
    AnimProbe& rootProbe = root.AddComponent<AnimProbe>();
};

TEST_F(AnimationClipTest, SamplesNodeAndFieldTracksAtChosenTimes) {
    auto clip = Clip(R"({
        "tracks": [
            {"path": "Icon", "property": "position", "curves": {"x": "linear", "z": [[0, 5], [1, 5]]}},
            {"path": "Icon", "property": "AnimProbe.tint", "curves": {"g": "linear", "a": [[0, 1], [1, 0]]}},
            {"path": "Icon", "property": "AnimProbe.amount", "curve": {"preset": "linear", "valueEnd": 4}},
            {"property": "scale", "curves": {"y": [[0, 1], [1, 3]]}},
            {"property": "rotation", "curves": {"z": {"preset": "linear", "valueEnd": 90}}}
        ]})");
    ASSERT_TRUE(clip);
    // The clip states no length and gets 1 s, the time at which its curves end.
    EXPECT_FLOAT_EQ(clip->length, 1.0f);
    // Only y should survive: x and z have keys and are overwritten, z with a constant 5.
    child.SetLocalPosition({7, 8, 9});
    Result<ClipBinding> bound = ClipBinding::Bind(clip, root);
    ASSERT_TRUE(bound.Ok()) << bound.ErrorMessage();
    // The start, middle and end are where a straight line and a symmetric ease between two keys
    // agree, so these formulas hold for both. At 0.5 the position is (0.5, 8, 5), the amount 2,
    // the scale 2 and the angle 45 degrees. At 1 the time must stay 1, so a clip without a wrap
    // setting does not loop back to 0.
    for (float t : {0.0f, 0.5f, 1.0f}) {
        bound.Value().Sample(clip->WrapTime(t));
        // Channels without keys keep their values (y of the position, r and b of the colour).
        limber::testing::ExpectNear(child.LocalPosition(), {t, 8, 5});
        EXPECT_NEAR(probe.tint.g, t, 1e-5f);
        EXPECT_NEAR(probe.tint.a, 1 - t, 1e-5f);
        EXPECT_FLOAT_EQ(probe.tint.r, 1);
        EXPECT_NEAR(probe.amount, 4 * t, 1e-5f);
        EXPECT_NEAR(root.LocalScale().y, 1 + 2 * t, 1e-5f);
        EXPECT_NEAR(root.LocalEulerAngles().z, 90 * t, 1e-3f);
    }
    EXPECT_GT(probe.validated, 0);  // written fields reach the component's own hook
}

TEST_F(AnimationClipTest, UIFieldsGoThroughTheirComponentsAndActiveTracksSwitchNodes) {
    Node& element = scene.CreateNode("Element", &root);
    auto& rect = element.AddComponent<RectTransform>();
    auto& image = element.AddComponent<Image>();
    element.AddComponent<CanvasGroup>();
    // Some tracks name a base type: Graphic.color has to reach the Image, and LevelBase.level the
    // Level added further down.
    auto clip = Clip(R"({"length": 1, "tracks": [
        {"path": "Element", "property": "Image.fillAmount", "curve": [[0, 0.5], [1, 1.5]]},
        {"path": "Element", "property": "Graphic.color", "curves": {"b": [[0, 0], [1, 0.5]]}},
        {"path": "Element", "property": "LevelBase.level", "curve": [[0, 0], [1, 2]]},
        {"path": "Element", "property": "CanvasGroup.alpha", "curve": [[0, 1], [1, 0]]},
        {"path": "Element", "property": "RectTransform.sizeDelta", "curves": {"x": [[0, 100], [1, 300]]}},
        {"path": "Element", "property": "RectTransform.anchoredPosition", "curves": {"y": [[0, 0], [1, -50]]}},
        {"path": "Icon", "property": "active", "curve": [[0, 1], [0.9, 0]]}]})");
    ASSERT_TRUE(clip);
    // LevelBase is abstract: its field is found when the clip is bound.
    EXPECT_EQ(clip->tracks[2].fieldKind, FieldKind::Custom);
    // Added after parsing, which needs only the type names; the component itself must be there by
    // the time the clip is bound.
    auto& level = element.AddComponent<animtest::Level>();
    Result<ClipBinding> bound = ClipBinding::Bind(clip, root);
    ASSERT_TRUE(bound.Ok()) << bound.ErrorMessage();
    // The active track has keys 1 at 0 s and 0 at 0.9 s. A straight line between them would be at
    // about 0.06 by 0.85 s, and a switch at its halfway value would have hidden the node long
    // before.
    bound.Value().Sample(0.85f);  // switches at its key, not where an eased curve crosses 0.5
    EXPECT_TRUE(child.ActiveSelf());
    // Past the last active key at 0.9 s, whose value 0 still holds.
    bound.Value().Sample(1);
    EXPECT_FLOAT_EQ(image.FillAmount(), 1);  // the image clamps what the track wrote
    EXPECT_FLOAT_EQ(image.GetColor().b, 0.5f);
    EXPECT_FLOAT_EQ(level.level, 2);
    EXPECT_FLOAT_EQ(element.GetComponent<CanvasGroup>()->alpha, 0);
    EXPECT_FLOAT_EQ(rect.SizeDelta().x, 300);
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().y, -50);
    EXPECT_FALSE(child.ActiveSelf());
}

// WrapTime turns time elapsed since the start into a time within the clip; the cases sit on the
// end and beyond it.
TEST_F(AnimationClipTest, WrapTimeAtAndPastTheEnd) {
    struct Case {
        const char* wrap;
        double elapsed;
        float expected;
    };
    // With a length of 2, Loop takes off whole lengths: 7.25 - 6 = 1.25, and exactly 2 is already
    // 0 again. PingPong runs back after the end, so 2.5 gives 4 - 2.5 = 1.5, and it repeats every
    // 4 s, so 4.5 gives 0.5.
    const Case cases[] = {
        {"Once", 2.0, 2.0f},     {"Once", 3.5, 2.0f},     {"ClampForever", 9.0, 2.0f},
        {"Loop", 2.0, 0.0f},     {"Loop", 2.5, 0.5f},     {"Loop", 7.25, 1.25f},
        {"PingPong", 2.0, 2.0f}, {"PingPong", 2.5, 1.5f}, {"PingPong", 4.5, 0.5f},
    };
    for (const Case& c : cases) {
        // No tracks are needed, since the stated length and the wrap mode settle the result.
        std::string text = std::string(R"({"length": 2, "wrap": ")") + c.wrap + "\"}";
        auto clip = Clip(text.c_str());
        ASSERT_TRUE(clip);
        EXPECT_NEAR(clip->WrapTime(c.elapsed), c.expected, 1e-6f) << c.wrap << " at " << c.elapsed;
    }
}

TEST_F(AnimationClipTest, BadClipFilesNameTheirFault) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Each message gives the file, the place inside it and the fault. They are compared whole, so
    // a change of wording in the parser has to be made here too.
    const Case cases[] = {
        {R"({"tracks": [{"property": "colour", "curve": "linear"}]})",
         "animations/Test.clip: tracks[0].property: unknown property \"colour\" (position, rotation, scale, "
         "active or Type.field)"},
        {R"({"tracks": [{"property": "AnimProbe.label", "curve": "linear"}]})",
         "animations/Test.clip: tracks[0].property: unknown property \"AnimProbe.label\": AnimProbe has no "
         "float, vector or colour field \"label\""},
        {R"({"tracks": [{"property": "Nothing.alpha", "curve": "linear"}]})",
         "animations/Test.clip: tracks[0].property: unknown property \"Nothing.alpha\": no component type "
         "\"Nothing\""},
        {R"({"tracks": [{"property": "position", "curves": {"x": [[1, 0], [0.5, 1]]}}]})",
         "animations/Test.clip: tracks[0].curves.x: keys out of time order: key 1 at 0.5 s does not come "
         "after "
         "key 0 at 1 s"},
        {R"({"tracks": [{"property": "position", "curves": {"r": "linear"}}]})",
         "animations/Test.clip: tracks[0].curves: unknown channel \"r\" of position"},
        {R"({"tracks": [{"property": "position", "curve": "linear"}]})",
         "animations/Test.clip: tracks[0].curve: position has several channels: use \"curves\""},
        {R"({"length": 1, "events": [{"time": 2, "method": "Mark"}]})",
         "animations/Test.clip: events[0]: an event at 2 s lies past the clip's length 1 s"},
        {R"({"wrap": "Loop"})", "animations/Test.clip: length: a looping clip needs a length above 0"},
        {R"({"speed": 2})",
         "animations/Test.clip: (file): unknown key \"speed\" (length, wrap, tracks or events)"},
        {R"({"length": 1, "length": 2})", "animations/Test.clip: (file): duplicate key \"length\" at length"},
    };
    for (const Case& c : cases) {
        // The messages start with the first argument, the file path, and not with the name "Test".
        Result<std::shared_ptr<AnimationClip>> r =
            AnimationClip::Parse("animations/Test.clip", "Test", c.text);
        ASSERT_FALSE(r.Ok()) << c.text;
        EXPECT_EQ(r.ErrorMessage(), c.message);
    }
}

// These clips are well formed and parse without error; they fail only when checked against this
// root. The messages therefore name the track or event by its index and what it was looking for,
// and not a file.
TEST_F(AnimationClipTest, BindingNamesTheTrackOrEventThatFindsNothing) {
    struct Case {
        const char* text;
        const char* message;
    };
    // A path is followed step by step from the root: "Missing/Icon" fails although Root has an
    // Icon. Image is a known type, but Icon carries only a probe. Mark exists on Root's probe but
    // takes no argument, so the text "now" has nowhere to go.
    const Case cases[] = {
        {R"({"tracks": [{"path": "Missing/Icon", "property": "scale", "curves": {"x": "linear"}}]})",
         "track 0 (Missing/Icon scale): no node \"Missing/Icon\" below \"Root\""},
        {R"({"tracks": [{"path": "Icon", "property": "Image.fillAmount", "curve": "linear"}]})",
         "track 0 (Icon Image.fillAmount): no Image on \"Icon\""},
        {R"({"length": 1, "events": [{"time": 0.5, "method": "Explode"}]})",
         "event 0 (Explode): no component on \"Root\" has a bindable method \"Explode\""},
        {R"({"length": 1, "events": [{"time": 0.5, "method": "Mark", "argument": "now"}]})",
         "event 0 (Mark): the method \"Mark\" does not take a text"},
    };
    for (const Case& c : cases) {
        auto clip = Clip(c.text);
        ASSERT_TRUE(clip);
        // CheckTargets reports the failure as a result, without a binding being made or sampled by
        // the test.
        Result<void> r = clip->CheckTargets(root);
        ASSERT_FALSE(r.Ok()) << c.text;
        EXPECT_EQ(r.ErrorMessage(), c.message);
    }
}

}  // namespace
}  // namespace platform
