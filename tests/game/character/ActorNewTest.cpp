// ActorNew: the first-frame transplant as the template sets it up, GetControl's substring table, the
// two phases and Init, standing, and the contact reports with a fixed frame time.
#include <gtest/gtest.h>

#include <cmath>

#include "game/character/ActorComponents.h"
#include "game/character/ActorNew.h"
#include "game/character/IKControl.h"
#include "platform/core/Log.h"
#include "platform/ik/FabrikSolver.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"
#include "standard/util/CollisionDetector.h"
#include "tests/game/character/CharacterFixture.h"

namespace limber::testing {
namespace {

using game::ActorNew;
using game::BodyPart;
using game::IKControl;
using platform::Node;
using platform::vec3;

class ActorNewTest : public CharacterFixture {
protected:
    // Every bone's world position, in model order.
    static std::vector<vec3> Pose(const ActorNew& actor) {
        std::vector<vec3> out;
        std::vector<Node*> stack{actor.model};
        while (!stack.empty()) {
            Node* n = stack.back();
            stack.pop_back();
            out.push_back(n->Position());
            for (int i = n->ChildCount() - 1; i >= 0; --i) stack.push_back(n->Child(i));
        }
        return out;
    }
    static void ExpectSamePose(const std::vector<vec3>& a, const std::vector<vec3>& b, float eps = 1e-4f) {
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            SCOPED_TRACE(i);
            ExpectNear(a[i], b[i], eps);
        }
    }
};

TEST_F(ActorNewTest, TheFirstFrameTransplantsTheRigAndCollectsTheControlsInTreeOrder) {
    GroundFloor();
    ActorNew& actor = LoadActor();
    Step();
    ASSERT_NE(actor.model, nullptr);
    EXPECT_EQ(actor.model->Name(), "Armature");
    EXPECT_FALSE(actor.actorComponents->GetNode().ActiveSelf());
    std::vector<std::string> handles;
    for (IKControl* c : actor.controls) {
        handles.push_back(c->handle->Name());
        EXPECT_TRUE(c->GetNode().IsChildOf(*actor.model)) << c->GetNode().Path();
        ASSERT_NE(c->handleUI, nullptr) << c->handle->Name();
        // Grips are drawn against the meshes' depth: each ring sits in front of the whole body.
        Node* ring = c->handleUI->GetNode().Find("Ring");
        ASSERT_NE(ring, nullptr);
        EXPECT_LT(ring->Position().z, -0.3f) << c->handle->Name();
    }
    EXPECT_EQ(handles,
              (std::vector<std::string>{"Handle_Root", "Handle_UpperBody", "Handle_Head", "Handle_Wrist_L",
                                        "Handle_Wrist_R", "Handle_Ankle_L", "Handle_Ankle_R"}));
    IKControl* root = actor.GetControl(BodyPart::Body);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->children.size(), 7u);  // itself and every control transplanted before it
    ASSERT_NE(actor.collisionDetector, nullptr);
    EXPECT_FALSE(actor.collisionDetector->Enabled());
    EXPECT_TRUE(actor.collisionDetector->GetNode().IsChildOf(*actor.model));
    ASSERT_NE(actor.headCenter, nullptr);
    EXPECT_EQ(actor.headCenter->Name(), "Neck");
    EXPECT_TRUE(actor.isStanding);
}

TEST_F(ActorNewTest, GetControlMatchesTheFirstHandleNameContainingThePartsText) {
    // Handle names in list order; the part's text must be found in the handle's name.
    Node& actorNode = NodeAt("Actor", {0, 0, 0});
    actorNode.SetActive(false);
    ActorNew& actor = actorNode.AddComponent<ActorNew>();
    const char* names[] = {"Handle_UpperBody", "ForeHead_Handle", "Handle_Head",   "Handle_Wrist_R",
                           "Handle_Root",      "Handle_Ankle_L",  "Handle_wrist_l"};
    std::vector<IKControl*> made;
    for (const char* name : names) {
        Node& handle = NodeAt(name, {0, 0, 0});
        made.push_back(&Control("Bone", {0, 0, 0}, [&](IKControl& k) { k.handle = &handle; }));
    }
    actor.controls = made;
    struct Case {
        int part;
        int expected;  // index into `names`, -1 for none
    } cases[] = {{0, 0}, {9, 0}, {-3, 0}, {1, 4}, {2, 1}, {3, 0}, {4, -1}, {5, 3}, {6, 5}, {7, -1}};
    for (const Case& c : cases) {
        IKControl* got = actor.GetControl(BodyPart(c.part));
        EXPECT_EQ(got, c.expected < 0 ? nullptr : made[c.expected]) << "part " << c.part;
        EXPECT_EQ(actor.GetHandle(BodyPart(c.part)), got ? got->handle : nullptr);
    }
    actor.controls.clear();
    EXPECT_EQ(actor.GetControl(BodyPart::None), nullptr);
}

TEST_F(ActorNewTest, AnActorWithoutAModelSaysSoAndItsOperationsDoNothing) {
    Node& actorNode = NodeAt("Actor", {0, 0, 0});
    NodeAt("Empty", {0, 0, 0}, &actorNode);
    ActorNew& actor = actorNode.AddComponent<ActorNew>();
    platform::LogCapture log;
    Step();
    EXPECT_TRUE(log.Contains("there is no model"));
    actor.Init();
    actor.StartPlay();
    actor.SetHandlesVisible(false);
    EXPECT_EQ(actor.GetControl(BodyPart::Head), nullptr);
    EXPECT_FALSE(actor.isStanding);
}

TEST_F(ActorNewTest, StartPlayHandsOverToPhysicsAndInitReturnsToTheStartPose) {
    GroundFloor();
    ActorNew& actor = LoadActor({0.5f, 0, 0});
    Step();
    Step();
    std::vector<vec3> start = Pose(actor);
    int started = 0;
    actor.onPlayStarted = [&] { ++started; };

    // A drag of the left wrist, then the whole body.
    IKControl* hand = actor.GetControl(BodyPart::HandLeft);
    vec3 target = hand->handle->Position() + vec3(0.3f, 0.4f, 0), offset{0};
    hand->MoveHandle(target, offset);
    IKControl* body = actor.GetControl(BodyPart::Body);
    vec3 bodyTarget = body->handle->Position() + vec3(0.2f, -0.1f, 0);
    body->MoveHandle(bodyTarget, offset);
    Step();
    EXPECT_GT(glm::distance(Pose(actor)[1], start[1]), 0.1f);  // the hips went along

    actor.Init();
    Step(2);  // the poles are placed from the pose of the frame before
    ExpectSamePose(Pose(actor), start, 1e-3f);

    actor.StartPlay();
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(actor.physicsBody->IsKinematic());
    EXPECT_TRUE(actor.collisionDetector->Enabled());
    for (IKControl* c : actor.controls) {
        EXPECT_FALSE(c->Enabled());
        EXPECT_FALSE(c->ikSolver && c->ikSolver->Enabled());
        EXPECT_FALSE(c->handleUI->GetNode().ActiveSelf());
    }
    actor.physicsBody->SetVelocity({1.5f, 0, 0});
    StepPhysics(60);
    EXPECT_GT(glm::distance(actor.GetNode().Position(), vec3(0.5f, 0, 0)), 0.01f);

    actor.Init();
    EXPECT_TRUE(actor.physicsBody->IsKinematic());
    EXPECT_FALSE(actor.collisionDetector->Enabled());
    for (IKControl* c : actor.controls) EXPECT_TRUE(c->handleUI->GetNode().ActiveSelf());
    Step(2);
    ExpectSamePose(Pose(actor), start, 1e-3f);
    EXPECT_TRUE(actor.isStanding);
}

// A pose nobody changes costs no floor tests and moves no node, frame after frame; a handle moved by hand
// is followed at once, and a bone turned by something else is put back.
TEST_F(ActorNewTest, AStillPoseIsLeftAloneUntilSomethingItFollowsMoves) {
    GroundFloor();
    ActorNew& actor = LoadActor({0.5f, 0, 0});
    Step(3);  // the transplant, then the poles placed from the settled bones
    std::vector<Node*> nodes;
    std::vector<Node*> stack{&actor.GetNode()};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        nodes.push_back(n);
        for (Node* child : n->Children()) stack.push_back(child);
    }
    auto versions = [&] {
        std::vector<unsigned> out;
        for (Node* n : nodes) out.push_back(n->WorldVersion());
        return out;
    };
    std::vector<unsigned> still = versions();
    std::vector<vec3> pose = Pose(actor);
    const vec3 sentinel(123, 456, 789);
    IKControl::floorRay.origin = sentinel;
    Step(3);
    EXPECT_EQ(versions(), still) << "a node of the still character was placed again";
    EXPECT_EQ(IKControl::floorRay.origin, sentinel) << "a floor test ran for a handle that held still";
    ExpectSamePose(Pose(actor), pose, 0);

    IKControl* hand = actor.GetControl(BodyPart::HandRight);
    Node* wrist = hand->GetHandleAnchor();
    vec3 reach = hand->handle->Position() + vec3(-0.1f, 0.15f, 0);
    hand->handle->SetPosition(reach);
    Step();
    EXPECT_NE(IKControl::floorRay.origin, sentinel);
    EXPECT_LT(glm::distance(wrist->Position(), reach), 2e-3f);
    EXPECT_EQ(hand->handleUI->GetNode().Position(), wrist->Position());

    Step(2);
    pose = Pose(actor);
    Node* spine = actor.GetControl(BodyPart::UpperBody)->center;  // the root of a chain with no pole
    spine->SetLocalRotation(platform::AngleAxis(30, vec3(0, 0, 1)) * spine->LocalRotation());
    Step(2);  // the arms' poles are placed from the turned chest first, then from the solved one
    ExpectSamePose(Pose(actor), pose, 1e-5f);
}

TEST_F(ActorNewTest, StandingAtExactlyHalfAUnitIsNotStanding) {
    ActorNew& actor = LoadActor();
    Step();
    // A head centre placed exactly, not reached through the model's bones.
    Node& head = NodeAt("ExactHead", {0, 0.5f, 0});
    actor.headCenter = &head;
    for (auto [y, standing] : {std::pair{0.5f, false}, {std::nextafter(0.5f, 1.0f), true}}) {
        head.SetPosition({0, y, 0});
        ASSERT_EQ(head.Position().y, y);
        actor.Update();
        EXPECT_EQ(actor.isStanding, standing) << y;
    }
}

TEST_F(ActorNewTest, StandingMeansTheHeadCentreIsStrictlyAboveHalfAUnit) {
    ActorNew& actor = LoadActor();
    Step();
    Node* head = actor.headCenter;
    ASSERT_NE(head, nullptr);
    for (auto [y, standing] : {std::pair{0.5f, false}, {0.5001f, true}, {0.2f, false}}) {
        actor.GetNode().Translate({0, y - head->Position().y, 0});
        actor.Update();
        EXPECT_EQ(actor.isStanding, standing) << y;
    }
}

class ActorContactTest : public ActorNewTest {
protected:
    void SetUp() override {
        actor = &LoadActor();
        Step();
        other = &NodeAt("Partner", {5, 0, 0});
        another = &NodeAt("Ball", {6, 0, 0});
        actor->onContactBegin = [this](ActorNew* who, vec3) {
            EXPECT_EQ(who, actor);
            ++begins;
        };
        actor->onContactEnd = [this] { ++ends; };
        actor->onNoContactTimeout = [this] { ++timeouts; };
    }
    ActorNew* actor = nullptr;
    Node* other = nullptr;
    Node* another = nullptr;
    int begins = 0, ends = 0, timeouts = 0;
};

TEST_F(ActorContactTest, AContactReportedEveryFrameBeginsOnceAndEndsATenthAfterTheReportsStop) {
    actor->StartPlay();
    for (int i = 0; i < 30; ++i) {
        actor->HandleCollision(other);
        Step();
    }
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 0);
    Step(4);  // 5 frames since the last report: 0.083 s
    EXPECT_EQ(ends, 0);
    Step(3);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(actor->contactObject, nullptr);
    actor->HandleCollision(other);
    EXPECT_EQ(begins, 2);
}

TEST_F(ActorContactTest, AlternatingNodesBeginAContactOnEveryChangeAndOwnPartsAreNoContact) {
    actor->StartPlay();
    for (int i = 0; i < 6; ++i) {
        actor->HandleCollision(i % 2 ? another : other);
        Step();
    }
    EXPECT_EQ(begins, 6);
    actor->HandleCollision(&actor->collisionDetector->GetNode());
    actor->HandleCollision(actor->headCenter);
    EXPECT_EQ(begins, 6);
}

// The watch counts physics steps: 3 s is 150 of them, whatever the frames.
TEST_F(ActorContactTest, WithoutContactTheTimeoutComesOnceThreeSecondsAfterStartPlay) {
    std::int64_t start = platform::Time::physicsStepCount;
    std::int64_t stepsAtTimeout = -1;
    actor->onNoContactTimeout = [&] {
        ++timeouts;
        stepsAtTimeout = platform::Time::physicsStepCount - start;
    };
    actor->StartPlay();
    for (int i = 0; i < 400 && timeouts == 0; ++i) Step(1, 1.0f / 20);
    EXPECT_EQ(stepsAtTimeout, 150);
    Step(400);
    EXPECT_EQ(timeouts, 1);
}

TEST_F(ActorContactTest, AContactJustBeforeTheTimeoutStartsTheWaitAgain) {
    actor->StartPlay();
    Step(174);  // 2.9 s
    actor->HandleCollision(other);
    Step(8);  // the contact ends 0.1 s later
    EXPECT_EQ(ends, 1);
    Step(170);  // 2.83 s without contact
    EXPECT_EQ(timeouts, 0);
    Step(15);
    EXPECT_EQ(timeouts, 1);
}

TEST_F(ActorContactTest, TheDetectorReportsWhatTheMouthTouchesButNotTheFloorOrTheBodyItself) {
    GroundFloor();
    Node& partner =
        Sphere("Partner", actor->collisionDetector->GetNode().Position() + vec3(0.05f, 0, 0), 0.05f);
    actor->StartPlay();
    // The body is dynamic now: keep it from falling for the frame the report needs.
    actor->physicsBody->SetUseGravity(false);
    StepPhysics(2);  // the mouth detects before each physics step, from its first frame on
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(actor->contactObject, &partner);
}

}  // namespace
}  // namespace limber::testing
