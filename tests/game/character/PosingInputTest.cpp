// Posing through real input: pointer events queued on the headless backend go through the event system
// to the grips of the character template, as a finger would.
#include <gtest/gtest.h>

#include <cmath>

#include "game/character/ActorNew.h"
#include "game/character/IKControl.h"
#include "game/character/IKHandleUI.h"
#include "platform/ik/LookAt.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/game/character/CharacterFixture.h"

namespace limber::testing {
namespace {

using game::ActorNew;
using game::BodyPart;
using game::IKControl;
using platform::Node;
using platform::vec2;
using platform::vec3;

class PosingInputTest : public CharacterFixture {
protected:
    void SetUp() override {
        StageCamera();
        GroundFloor();
        actor = &LoadActor();
        Step(2);
    }

    Node& Bone(const char* name) { return *actor->model->Find(BonePath(name)); }
    static std::string BonePath(const char* name) {
        static const std::pair<const char*, const char*> paths[] = {
            {"UpperArm_L", "Hips/Spine/Chest/UpperArm_L"},
            {"LowerArm_L", "Hips/Spine/Chest/UpperArm_L/LowerArm_L"},
            {"Wrist_L", "Hips/Spine/Chest/UpperArm_L/LowerArm_L/Wrist_L"},
            {"Hips", "Hips"},
            {"Ankle_R", "Hips/UpperLeg_R/LowerLeg_R/Ankle_R"},
            {"Head", "Hips/Spine/Chest/Neck/Head"}};
        for (auto [bone, path] : paths)
            if (std::string(bone) == name) return path;
        return name;
    }
    vec2 GripPixels(BodyPart part) {
        return ScreenOf(actor->GetControl(part)->handleUI->GetNode().Position());
    }

    // Presses on the part's grip, moves the pointer by `worldDelta` in `frames` steps, releases.
    void Drag(BodyPart part, vec3 worldDelta, int frames, const std::function<void()>& eachFrame = {}) {
        vec2 start = GripPixels(part);
        vec2 end = ScreenOf(actor->GetControl(part)->handleUI->GetNode().Position() + worldDelta);
        backend.QueuePointer(start, true);
        Step();
        for (int i = 1; i <= frames; ++i) {
            backend.QueuePointerMove(start + (end - start) * (float(i) / float(frames)));
            Step();
            if (eachFrame) eachFrame();
        }
        Step();  // the last position is taken by a drag step before the release
        backend.QueuePointer(end, false);
        Step(2);
    }

    ActorNew* actor = nullptr;
};

TEST_F(PosingInputTest, DraggingAHandGripMovesTheHandAndBendsTheElbowBackWithoutStretching) {
    Node& shoulder = Bone("UpperArm_L");
    Node& elbow = Bone("LowerArm_L");
    Node& wrist = Bone("Wrist_L");
    float upper = glm::distance(shoulder.Position(), elbow.Position());
    float lower = glm::distance(elbow.Position(), wrist.Position());
    IKControl& hand = *actor->GetControl(BodyPart::HandLeft);
    int released = 0;
    hand.handleUI->onRelease += [&] { ++released; };
    // The elbow's side of the shoulder-to-wrist line: the arms' poles turn -90 degrees, so it is negative.
    auto side = [&] {
        vec3 a = wrist.Position() - shoulder.Position(), b = elbow.Position() - shoulder.Position();
        return a.x * b.y - a.y * b.x;
    };
    float worst = -1;
    vec3 startWrist = wrist.Position();
    // Forward and up past the straight arm (the handle stops at the arm's reach) and back in.
    Drag(BodyPart::HandLeft, {0.45f, 0.45f, 0}, 20, [&] {
        worst = std::max(worst, side());
        EXPECT_NEAR(glm::distance(shoulder.Position(), elbow.Position()), upper, 1e-4f);
        EXPECT_NEAR(glm::distance(elbow.Position(), wrist.Position()), lower, 1e-4f);
    });
    EXPECT_EQ(released, 1);
    EXPECT_LE(worst, 1e-4f);
    EXPECT_LE(glm::distance(hand.handle->Position(), hand.center->Position()), hand.maxLength + 1e-4f);
    EXPECT_GT(wrist.Position().y, startWrist.y + 0.3f);
    Drag(BodyPart::HandLeft, {-0.25f, -0.35f, 0}, 15, [&] { worst = std::max(worst, side()); });
    EXPECT_LE(worst, 1e-4f);
    EXPECT_LT(side(), -1e-3f);  // bent again, on the same side
    EXPECT_GT(glm::distance(wrist.Position(), startWrist), 0.1f);
    // The hand ends where the handle is, and the grip sits on the hand.
    ExpectNear(wrist.Position(), hand.handle->Position(), 2e-3f);
    ExpectNear(hand.handleUI->GetNode().Position(), wrist.Position(), 1e-4f);
}

TEST_F(PosingInputTest, DraggingTheBodyGripCarriesTheWholeFigureWithItsPose) {
    std::vector<Node*> watched = {&Bone("Hips"), &Bone("Wrist_L"), &Bone("Ankle_R"), &Bone("Head")};
    std::vector<vec3> before;
    for (Node* n : watched) before.push_back(n->Position());
    vec3 delta{0.25f, 0.05f, 0};
    Drag(BodyPart::Body, delta, 12);
    for (std::size_t i = 0; i < watched.size(); ++i) {
        SCOPED_TRACE(watched[i]->Name());
        ExpectNear(watched[i]->Position(), before[i] + delta, 3e-3f);
    }
}

TEST_F(PosingInputTest, TheHeadStopsLookingWhileItsGripIsHeldAndLooksAheadOfTheChestAfter) {
    IKControl& head = *actor->GetControl(BodyPart::Head);
    ASSERT_NE(head.ikLook, nullptr);
    ASSERT_NE(head.ikLookPoint, nullptr);
    EXPECT_TRUE(head.ikLookPoint->IsChildOf(*actor->model));  // the model's own gaze bone
    bool lookingWhileHeld = false;
    Drag(BodyPart::Head, {0.1f, 0.05f, 0}, 6,
         [&] { lookingWhileHeld = lookingWhileHeld || head.ikLook->Enabled(); });
    EXPECT_FALSE(lookingWhileHeld);
    EXPECT_TRUE(head.ikLook->Enabled());
    ExpectNear(head.ikLook->target->Position(), head.ikLookPoint->Position(), 1e-4f);
}

TEST_F(PosingInputTest, APressOnOverlappingGripsGoesToTheTopmostOnlyAndNotToAButtonBehind) {
    // A world-space button under the grips.
    Node& panel = scene.CreateNode("Panel");
    panel.SetActive(false);
    panel.SetLocalScale(vec3(0.01f));
    panel.SetPosition(actor->GetControl(BodyPart::HandLeft)->handleUI->GetNode().Position() +
                      vec3(0, 0, 0.5f));
    panel.AddComponent<platform::RectTransform>().SetSizeDelta({100, 100});
    panel.AddComponent<platform::Canvas>().renderMode = platform::RenderMode::WorldSpace;
    panel.AddComponent<platform::Image>();
    auto& button = panel.AddComponent<platform::Button>();
    int clicks = 0;
    button.onClick += [&] { ++clicks; };
    panel.SetActive(true);

    // The right hand's handle over the left one's: its grip comes later in the tree, so it is on top.
    IKControl& left = *actor->GetControl(BodyPart::HandLeft);
    IKControl& right = *actor->GetControl(BodyPart::HandRight);
    right.handle->SetPosition(left.handle->Position() + vec3(0, 0, 0.34f));
    Step(2);
    int leftPresses = 0, rightPresses = 0;
    left.handleUI->onPress += [&] { ++leftPresses; };
    right.handleUI->onPress += [&] { ++rightPresses; };
    vec3 leftBefore = left.handle->Position();
    Drag(BodyPart::HandLeft, {0.1f, 0.1f, 0}, 5);
    EXPECT_EQ(rightPresses, 1);
    EXPECT_EQ(leftPresses, 0);
    ExpectNear(left.handle->Position(), leftBefore, 1e-4f);
    EXPECT_EQ(clicks, 0);
}

TEST_F(PosingInputTest, TheSameInputGivesTheSamePoseAndTheSamePhysicsResult) {
    auto run = [&] {
        Drag(BodyPart::HandLeft, {0.3f, 0.3f, 0}, 10);
        Drag(BodyPart::FootRight, {0.2f, 0.3f, 0}, 10);
        Drag(BodyPart::Body, {0.1f, 0.1f, 0}, 8);
        std::vector<vec3> out;
        for (IKControl* c : actor->controls) out.push_back(c->GetHandleAnchor()->Position());
        actor->StartPlay();
        StepPhysics(50);
        for (IKControl* c : actor->controls) out.push_back(c->GetHandleAnchor()->Position());
        out.push_back(actor->GetNode().Position());
        return out;
    };
    std::vector<vec3> first = run();
    actor->Init();
    Step(2);
    std::vector<vec3> second = run();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << i;
}

}  // namespace
}  // namespace limber::testing
