// The UI demo scene loads from content and its button works with scripted pointer input.
#include <gtest/gtest.h>

#include "platform/assets/ContentLoader.h"
#include "platform/render/Screen.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "standard/demo/UiDemoPanel.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace platform;

class UiDemoSceneTest : public limber::testing::EngineFixture {};

TEST_F(UiDemoSceneTest, TheButtonFillsTheBarAndRewritesTheLabel) {
    auto loaded = ContentLoader::LoadScene(scene, "scenes/ui-demo");
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    Step();
    Node* button = scene.Find("Canvas/Button");
    ASSERT_NE(button, nullptr);
    auto* label = scene.Find("Canvas/Label")->GetComponent<Text>();
    auto* fill = scene.Find("Canvas/Bar/Fill")->GetComponent<Image>();
    ASSERT_NE(label, nullptr);
    ASSERT_NE(fill, nullptr);
    // Exactly one listener: a second one would run the handler twice for each click and spoil the
    // counts below.
    EXPECT_EQ(button->GetComponent<Button>()->onClick.Count(), 1);
    EXPECT_EQ(fill->FillAmount(), 0);

    auto corners = button->GetComponent<RectTransform>()->GetWorldCorners();
    // Corners 0 and 2 lie diagonally opposite, so their mean is the middle of the button.
    vec2 center = (vec2(corners[0]) + vec2(corners[2])) * 0.5f;
    EXPECT_NEAR(center.x, Screen::width / 2.0f, 1);
    for (int i = 0; i < 3; ++i) {
        // Press and release get a frame each, so the button sees the pointer go down and come up
        // as separate states.
        backend.QueuePointer(center, true);
        Step();
        backend.QueuePointer(center, false);
        Step();
    }
    // Each click adds a tenth to the bar, so three clicks give 0.3, shown as 30%.
    EXPECT_EQ(label->GetText(), "Pressed 3 times, bar at 30%");
    EXPECT_NEAR(fill->FillAmount(), 0.3f, 1e-6f);

    // A press on the label area is no click.
    backend.QueuePointer({center.x, center.y + 300}, true);
    Step();
    backend.QueuePointer({center.x, center.y + 300}, false);
    Step();
    // Had this press counted as a fourth click, the fill would be 0.4.
    EXPECT_NEAR(fill->FillAmount(), 0.3f, 1e-6f);
}

}  // namespace
