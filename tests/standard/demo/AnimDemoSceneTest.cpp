// The animation demo scene loads from content; its clip counts beats, its button sends the panel's
// animator away and back, and its simple animations end where they should.
#include <gtest/gtest.h>

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/assets/ContentLoader.h"
#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "standard/animation/SimpleMoveAnimation.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace platform;

class AnimDemoSceneTest : public limber::testing::EngineFixture {};

TEST_F(AnimDemoSceneTest, ClipAnimatorAndSimpleAnimationsRun) {
    auto loaded = ContentLoader::LoadScene(scene, "scenes/anim-demo");
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    Step();
    auto* animator = scene.Find("Canvas/Panel")->GetComponent<Animator>();
    auto* label = scene.Find("Canvas/Label")->GetComponent<Text>();
    auto* badge = scene.Find("Canvas/Badge")->GetComponent<RectTransform>();
    ASSERT_TRUE(animator && label && badge);
    EXPECT_TRUE(scene.Find("Canvas/Badge")->GetComponent<Animation>()->IsPlaying());
    EXPECT_TRUE(animator->IsInState("Idle"));

    Step(59);  // one second: the badge is at the far end of its slide and has beaten twice
    EXPECT_EQ(label->GetText(), "Beat 2");
    EXPECT_NEAR(badge->AnchoredPosition().x, 260, 1);

    auto corners = scene.Find("Canvas/GoButton")->GetComponent<RectTransform>()->GetWorldCorners();
    vec2 center = (vec2(corners[0]) + vec2(corners[2])) * 0.5f;
    backend.QueuePointer(center, true);
    Step();
    backend.QueuePointer(center, false);
    Step();
    EXPECT_TRUE(animator->IsInState("Away"));
    Step(60);
    EXPECT_TRUE(animator->IsInState("Back"));
    Step(40);
    EXPECT_TRUE(animator->IsInState("Idle"));

    Node* mover = scene.Find("Mover");
    EXPECT_FALSE(mover->GetComponent<standard::SimpleMoveAnimation>()->Animating);
    EXPECT_NEAR(mover->LocalPosition().x, 1.4f, 1e-4f);
    EXPECT_EQ(mover->LocalPosition().z, 0);
}

}  // namespace
