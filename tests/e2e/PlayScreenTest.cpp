// The play screen over a live stage: the stage number, and a hint picture that never lies over the
// player's grips or the stage's targets.
#include <gtest/gtest.h>

#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/e2e/MainSceneFixture.h"

namespace game {
namespace {

using platform::vec2;

class PlayScreenTest : public testing::MainSceneFixture {
protected:
    // Which top corner the shown hint picture sits in: 1 right, 0 left, -1 hidden.
    int HintCorner() {
        platform::Node* frame = game.FindActive("HintFrame");
        platform::Node* preview = game.FindActive("Preview");
        if (!preview || !frame || !frame->IsChildOf(*preview)) return -1;
        return int(preview->GetComponent<platform::RectTransform>()->AnchorMin().x);
    }
};

TEST_F(PlayScreenTest, TheHintPictureKeepsOffGripsAndTargetsAndTheStageNumberShows) {
    StoreStage(1);
    Load();
    platform::Node* number = game.FindActive("StageNumber");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->GetComponent<platform::Text>()->GetText(), "Stage 1");
    ASSERT_TRUE(game.Tap("HintButton"));
    game.Run(0.1f);
    EXPECT_EQ(HintCorner(), 1) << "nothing lies under the right-hand corner at the start";
    // The front hand raised up under that corner sends the picture left; the back hand raised under the
    // left one as well leaves no room, so it hides until a corner is free again.
    ASSERT_TRUE(game.Drag(BodyPart::HandLeft, vec2(0.4f, 1.65f)));
    game.Run(0.1f);
    EXPECT_EQ(HintCorner(), 0);
    ASSERT_TRUE(game.Drag(BodyPart::HandRight, vec2(-0.4f, 1.65f)));
    game.Run(0.1f);
    EXPECT_EQ(HintCorner(), -1);
    ASSERT_TRUE(game.Drag(BodyPart::HandLeft, vec2(0.2f, 0.82f)));
    game.Run(0.1f);
    EXPECT_EQ(HintCorner(), 1);

    // Stage 7's target for the body lies under the right-hand corner from the start.
    StoreStage(7);
    game.mainScene->Restart();
    game.Run(0.5f);
    EXPECT_EQ(game.FindActive("StageNumber")->GetComponent<platform::Text>()->GetText(), "Stage 7");
    ASSERT_TRUE(game.Tap("HintButton"));
    game.Run(0.1f);
    EXPECT_EQ(HintCorner(), 0);
}

}  // namespace
}  // namespace game
