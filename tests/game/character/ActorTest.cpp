// The first-generation actor: its control sets' limits, start angles and after-frame work, its switch
// that leaves IK off, its contact reports, and a drag of one of its grips on a screen-space canvas.
#include "game/character/Actor.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "game/character/ActorControlSet.h"
#include "game/character/ActorHandleUI.h"
#include "game/character/ActorHandleUISet.h"
#include "platform/app/Input.h"
#include "platform/ik/FabrikSolver.h"
#include "platform/ik/LookAt.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "standard/ui/CommonUI.h"
#include "standard/util/CollisionDetector.h"
#include "tests/game/character/CharacterFixture.h"
#include "tests/support/ExpectNear.h"

namespace limber::testing {
namespace {

using game::Actor;
using game::ActorControlSet;
using game::ActorHandleUI;
using platform::Node;
using platform::vec2;
using platform::vec3;

// Shared set-up for the first-generation actor's tests. MakeActor builds a small rig in code in
// place of a loaded model, so a test can place handles exactly and alter the actor before it
// wakes.
class ActorTest : public CharacterFixture {
protected:
    // The ground mask is static and outlives a test. Clearing it here lets one test prove that
    // activation fills it and another that an actor with IK off leaves it at 0, in whatever order
    // they run.
    ActorTest() { ActorControlSet::groundMask = 0; }

    // An actor whose seven sets each drive a bone with a one-bone chain solver reaching for its own
    // handle; `setUp` adjusts it before it is created.
    Actor& MakeActor(vec3 handleAt, const std::function<void(Actor&)>& setUp = nullptr) {
        Node& root = scene.CreateNode("Actor");
        // The root stays inactive while the rig is built, so the actor does not start up before
        // its sets have a Part and a Handle.
        root.SetActive(false);
        Node& model = scene.CreateNode("Model", &root);
        auto& actor = root.AddComponent<Actor>();
        int k = 0;
        for (ActorControlSet* set : actor.ControlSets()) {
            std::string name = "Set" + std::to_string(k++);
            Node& parent = scene.CreateNode(name + "Parent", &model);
            // With the handle at h, the parent joint sits at h + (0, 0.5, 0) and the bone at h +
            // (0.1, 0.2, 0). The one segment is therefore about 0.316 long and starts out pointing
            // away from the handle, so the solver has something to turn.
            parent.SetPosition(handleAt + vec3(0, 0.5f, 0));
            Node& bone = scene.CreateNode(name, &parent);
            bone.SetPosition(handleAt + vec3(0.1f, 0.2f, 0));
            Node& handle = scene.CreateNode(name + "Handle", &root);
            handle.SetPosition(handleAt);
            auto& solver = bone.AddComponent<platform::FabrikSolver>();
            solver.chainLength = 1;
            solver.target = &handle;
            bone.AddComponent<platform::LookAt>();
            set->Part = &bone;
            set->Handle = &handle;
        }
        // Changes to useIk, Center or added components must come before the activation below,
        // because the actor reads them while it starts.
        if (setUp) setUp(actor);
        root.SetActive(true);
        return actor;
    }
};

TEST_F(ActorTest, MoveKeepsTheHandleInItsRingAndRatioMovesOnlyTheGrip) {
    struct Case {
        vec3 displacement;
        float minLength, maxLength, ratio;
        vec3 handle, grip;
    };
    // Center at (0, 1, 0); the handle starts at (0.3, 1, 0.2), its z kept.
    const Case cases[] = {
        {{0.1f, 0, 0}, 0.1f, 0.5f, 1, {0.4f, 1, 0.2f}, {0.4f, 1, 0.2f}},
        {{0.5f, 0, 0}, 0.1f, 0.5f, 1, {0.5f, 1, 0.2f}, {0.5f, 1, 0.2f}},         // beyond MaxLength
        {{0, 0.8f, 0}, 0.1f, 0.5f, 1, {0.17556f, 1.46816f, 0.2f}, {0.17556f, 1.46816f, 0.2f}},  // along (0.3, 0.8)
        {{-0.25f, 0, 0}, 0.1f, 0.5f, 1, {0.1f, 1, 0.2f}, {0.1f, 1, 0.2f}},      // inside MinLength
        {{0.1f, 0, 0}, 0.6f, 0.5f, 1, {0.6f, 1, 0.2f}, {0.6f, 1, 0.2f}},        // MinLength over MaxLength wins
        {{0.1f, 0, 0}, 0.1f, 0.5f, 0.5f, {0.4f, 1, 0.2f}, {0.25f, 1, 0.2f}},    // the grip on the Ratio radius
        {{0.5f, 0, 0}, 0.1f, 0.5f, 2, {0.5f, 1, 0.2f}, {1, 1, 0.2f}},
    };
    Node& center = NodeAt("Center", {0, 1, 0});
    for (const Case& c : cases) {
        // Move shifts the handle itself, so a fresh one is needed for each row to start from (0.3,
        // 1, 0.2).
        Node& handle = NodeAt("Handle", {0.3f, 1, 0.2f});
        ActorControlSet set;
        set.Center = &center;
        set.Handle = &handle;
        set.MinLength = c.minLength;
        set.MaxLength = c.maxLength;
        set.Ratio = c.ratio;
        vec3 grip = set.Move(c.displacement);
        ExpectNear(handle.Position(), c.handle, 1e-4f);
        ExpectNear(grip, c.grip, 1e-4f);
        // Init was not called on this set, so the centre must have been read from the Center node
        // within Move.
        ExpectNear(set.centerPos, {0, 1, 0});
        scene.DestroyImmediate(handle);
    }
}

// The handle's own start is the centre here, so moving it 2 down is cut to MaxLength 0.5 and ends
// at y = 1.5.
TEST_F(ActorTest, WithoutACenterTheRingIsAboutTheHandleAtInit) {
    Node& handle = NodeAt("Handle", {1, 2, 0});
    ActorControlSet set;
    set.Handle = &handle;
    set.MaxLength = 0.5f;
    set.Init();
    ExpectNear(set.centerPos, {1, 2, 0});
    ExpectNear(set.Move({0, -2, 0}), {1, 1.5f, 0});
}

// Start angles above 180 are recorded less a full turn, so 350 becomes -10 and 190 becomes -170,
// while exactly 180 stays positive.
TEST_F(ActorTest, SelfSetsRecordTheirStartAnglesAboutZeroAndNotTheirPosition) {
    struct Case {
        float z, expected;
    };
    for (Case c : {Case{350, -10}, Case{190, -170}, Case{180, 180}, Case{90, 90}, Case{0, 0}}) {
        // The part is placed away from the origin so that a recorded position would show up as
        // something other than zero below.
        Node& part = NodeAt("Part", {0.5f, 0.5f, 0});
        part.SetLocalEulerAngles({0, 0, c.z});
        Node& handle = NodeAt("Handle", {2, 2, 0});
        ActorControlSet set;
        set.Self = true;
        set.Part = &part;
        set.Handle = &handle;
        set.Init();
        EXPECT_NEAR(set.initAngle.z, c.expected, 1e-3f) << c.z;
        ExpectNear(set.initHandlePos, {2, 2, 0});
        ExpectNear(set.initPartPos, {0, 0, 0});  // a Self set records no position
        ExpectNear(set.centerPos, {0, 0, 0});
        scene.DestroyImmediate(part);
        scene.DestroyImmediate(handle);
    }
}

// The handles start below the floor, at y = -0.2, and the after-frame work must raise them to
// 0.15. The neck's set is the exception and shows where a handle stays without that work.
TEST_F(ActorTest, AfterEachFrameEverySetButTheNecksLiftsItsHandleAndPlacesItsPole) {
    GroundFloor();
    Node& pole = NodeAt("Pole", {5, 5, 0});
    Node& shoulder = NodeAt("Shoulder", {0.5f, 0.4f, 0});
    Actor& actor = MakeActor({0, -0.2f, 0}, [&](Actor& a) {
        a.handLeftControl.Center = &shoulder;
        a.handLeftControl.AdditionalPoleAngle = 90;
        a.handLeftControl.Part->GetComponent<platform::FabrikSolver>()->pole = &pole;
    });
    // Both masks are checked before the first Step, so they must have been filled while MakeActor
    // activated the actor.
    EXPECT_EQ(ActorControlSet::groundMask, platform::Layers::GetMask({"Ground"}));
    EXPECT_EQ(Actor::floorMask, ActorControlSet::groundMask);
    Step();
    for (ActorControlSet* set : actor.ControlSets()) {
        ASSERT_NE(set->PartIK, nullptr);
        ASSERT_NE(set->PartIKLook, nullptr);
        float expected = set == &actor.neckControl ? -0.2f : 0.15f;  // the neck set has no after-frame step
        EXPECT_NEAR(set->Handle->Position().y, expected, 1e-3f) << set->Part->Name();
    }
    // The hand's bone, turned 90 degrees about the shoulder, at its distance.
    vec3 toPart = actor.handLeftControl.Part->Position() - shoulder.Position();
    // The offset is compared with the bone's position after the frame, so it has to match the
    // solved pose and not the one the rig was built with.
    ExpectNear(actor.handLeftControl.toPart, toPart, 1e-4f);
    // A quarter turn takes (x, y) to (-y, x). The pole began at (5, 5, 0), so it cannot match by
    // chance.
    ExpectNear(pole.Position(), shoulder.Position() + vec3(-toPart.y, toPart.x, 0), 1e-3f);
}

TEST_F(ActorTest, WithIkOffEverySolverAndLookIsOffAndNothingRunsAfterFrames) {
    GroundFloor();
    Actor& actor = MakeActor({0, -0.2f, 0}, [](Actor& a) {
        a.useIk = false;
        // One solver on a node that is not active counts too.
        a.bodyControl.Part->Parent()->SetActive(false);
    });
    // Seven of each are expected although the body's bone hangs under an inactive parent, so the
    // search has to include inactive nodes.
    ASSERT_EQ(actor.solvers.size(), 7u);
    ASSERT_EQ(actor.lookComponents.size(), 7u);
    for (auto* solver : actor.solvers) EXPECT_FALSE(solver->Enabled());
    for (auto* look : actor.lookComponents) EXPECT_FALSE(look->Enabled());
    Step(2);
    for (ActorControlSet* set : actor.ControlSets()) {
        // The floor is present and the handles are below it, as in the test before, so an
        // unchanged height shows that no lifting ran.
        EXPECT_NEAR(set->Handle->Position().y, -0.2f, 1e-4f);
        EXPECT_EQ(set->PartIK, nullptr);  // never initialised
    }
    EXPECT_EQ(ActorControlSet::groundMask, 0u);
}

TEST_F(ActorTest, ContactsAreReportedAsTheSecondGenerationDoes) {
    Node* mouth = nullptr;
    Actor& actor = MakeActor({0, 0, 0}, [&](Actor& a) {
        // The detector is added before activation, under the actor's own node, so that the actor
        // can find it and connect to its reports as it starts.
        mouth = &NodeAt("Mouth", {0.1f, 1.5f, 0}, &a.GetNode());
        mouth->AddComponent<standard::CollisionDetector>();
    });
    ASSERT_NE(actor.collisionDetector, nullptr);
    EXPECT_TRUE(actor.collisionDetector->Enabled());  // left as authored
    std::vector<vec3> begun;
    int ended = 0;
    actor.onContactBegin = [&](Actor* who, vec3 at) {
        EXPECT_EQ(who, &actor);
        begun.push_back(at);
    };
    actor.onContactEnd = [&] { ++ended; };
    Node& partner = NodeAt("Partner", {3, 0, 0});
    // The detector's callback is called directly, so these checks need neither physics nor
    // overlapping shapes. Nodes under the actor must not begin a contact.
    actor.collisionDetector->OnDetectCollision(mouth);                     // its own node
    actor.collisionDetector->OnDetectCollision(actor.bodyControl.Handle);  // part of the character
    EXPECT_TRUE(begun.empty());
    actor.collisionDetector->OnDetectCollision(&partner);
    // A repeated report of the same node keeps the contact alive but must not begin it again.
    actor.collisionDetector->OnDetectCollision(&partner);
    ASSERT_EQ(begun.size(), 1u);
    // The position handed over is the mouth's, not the partner's at (3, 0, 0).
    ExpectNear(begun[0], mouth->Position());
    EXPECT_EQ(actor.contactObject, &partner);
    Step(3);
    EXPECT_EQ(ended, 0);
    Step(6);  // 0.1 s without a report
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(actor.contactObject, nullptr);
}

TEST_F(ActorTest, AGripDragStepMovesItsSetByThePointersWorldMovement) {
    platform::Screen::width = 540;
    platform::Screen::height = 960;
    StageCamera({0, 1.25f, -10}, 2.3f);
    // The overlay canvas: 1080 units across on 540 pixels, so a pixel is two canvas units.
    Node& canvas = scene.CreateNode("Canvas");
    // The canvas is also kept inactive until its scaler, reference rect and grip are in place.
    canvas.SetActive(false);
    canvas.AddComponent<platform::RectTransform>();
    canvas.AddComponent<platform::Canvas>();
    auto& scaler = canvas.AddComponent<platform::CanvasScaler>();
    scaler.uiScaleMode = platform::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1080, 1920};
    Node& probe = scene.CreateNode("CanvasPosReference", &canvas);
    auto& probeRect = probe.AddComponent<platform::RectTransform>();
    canvas.AddComponent<standard::CommonUI>().canvasPosReference = &probeRect;
    Node& gripNode = scene.CreateNode("Grip", &canvas);
    gripNode.AddComponent<platform::RectTransform>().SetSizeDelta({120, 120});
    auto& grip = gripNode.AddComponent<ActorHandleUI>();
    canvas.SetActive(true);

    Node& shoulder = NodeAt("Shoulder", {0, 1, 0});
    Actor& actor = MakeActor({0.3f, 1, 0}, [&](Actor& a) { a.handLeftControl.Center = &shoulder; });
    ActorControlSet& set = actor.handLeftControl;
    auto& handles = canvas.AddComponent<game::ActorHandleUISet>();
    handles.actor = &actor;
    handles.handLeftHandle = &grip;
    // The set of grips is added to a canvas that is already active, and its fields are filled
    // afterwards, so Bind is called by hand to join the grip to the left hand's control set.
    handles.Bind();
    ASSERT_EQ(grip.controlSet, &set);
    Step();

    auto screenOf = [&](vec3 world) { return ScreenOf(world); };
    auto canvasOf = [&](vec3 world) { return standard::CommonUI::GetCanvasPosByScreenPos(vec3(screenOf(world), 0)); };
    ExpectNear(vec3(grip.CanvasPosition(), 0), vec3(canvasOf({0.3f, 1, 0}), 0), 1e-2f);
    std::vector<std::pair<vec2, vec3>> deltas;
    grip.onDragDelta += [&](vec2 c, vec3 w) { deltas.push_back({c, w}); };

    vec2 press = screenOf({0.3f, 1, 0}) + vec2(10, 0);  // grabbed 10 pixels right of the grip's centre
    platform::Input::SetMousePosition(press);
    grip.OnPointerPressed({});
    // The offset is kept in canvas units: 10 pixels at two units each make 20. Keeping it stops
    // the grip from jumping to centre itself under the pointer.
    EXPECT_NEAR(grip.grabOffset.x, 20, 1e-2f);
    ASSERT_EQ(deltas.size(), 1u);  // the first step runs within the press, with no movement yet

    // The camera shows 2 * 2.3 units over 960 pixels, about 0.00479 a pixel. The move of (-24, 48)
    // pixels is then about (-0.115, 0.23) in the world and (-48, 96) on the canvas. The handle
    // ends about 0.295 from the shoulder, inside its limit, so the step passes through whole.
    const float worldPerPixel = 2 * 2.3f / 960;
    platform::Input::SetMousePosition(press + vec2(-24, 48));
    Step();
    ExpectNear(set.Handle->Position(), {0.3f - 24 * worldPerPixel, 1 + 48 * worldPerPixel, 0}, 1e-3f);
    ExpectNear(vec3(grip.CanvasPosition(), 0), vec3(canvasOf(set.Handle->Position()), 0), 1e-2f);
    ExpectNear(vec3(deltas.back().first, 0), vec3(-48, 96, 0), 1e-2f);
    ExpectNear(deltas.back().second, {-24 * worldPerPixel, 48 * worldPerPixel, 0}, 1e-3f);

    // Far beyond the set's reach: the handle stops on its ring and the grip sits on it, not the pointer.
    platform::Input::SetMousePosition(press + vec2(400, 48));
    Step();
    vec3 handle = set.Handle->Position();
    // The limit applies in the x-y plane, so z is dropped before measuring. The pointer asks for a
    // point more than 2 units from the shoulder, well over the 0.5 allowed.
    EXPECT_NEAR(glm::length(vec2(handle - shoulder.Position())), 0.5f, 1e-3f);
    ExpectNear(vec3(grip.CanvasPosition(), 0), vec3(canvasOf(handle), 0), 1e-2f);

    grip.OnPointerReleased({});
    platform::Input::SetMousePosition(press);
    // After the release the pointer returns to where it was pressed, and the handle must stay on
    // the ring.
    Step();
    ExpectNear(set.Handle->Position(), handle);
    // A set that takes no presses ignores them.
    set.Use = false;
    // An accepted press runs a step at once, as seen above, so an unchanged count proves this one
    // was refused.
    size_t steps = deltas.size();
    grip.OnPointerPressed({});
    EXPECT_EQ(deltas.size(), steps);
}

}  // namespace
}  // namespace limber::testing

namespace limber::testing {
namespace {

// Runs the whole path from a loaded scene: queued pointer input reaches the grip through the event
// system, the grip moves its set's handle, and the solver brings the bone after it.
TEST_F(ActorTest, TheDemoSceneBindsEveryGripAndAPersonCanDragAHand) {
    auto loaded = platform::ContentLoader::LoadScene(scene, "scenes/actor-gen1");
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    Step();
    auto* handles = scene.Find("HandleCanvas")->GetComponent<game::ActorHandleUISet>();
    ASSERT_NE(handles, nullptr);
    ASSERT_NE(handles->actor, nullptr);
    Actor& actor = *handles->actor;
    // The neck's set is not among these pairs; the six grips must each be bound to the set of the
    // same body part.
    for (auto [grip, set] : {std::pair{handles->bodyHandle, &actor.bodyControl}, {handles->headHandle, &actor.headControl},
                             {handles->handLeftHandle, &actor.handLeftControl},
                             {handles->handRightHandle, &actor.handRightControl},
                             {handles->footLeftHandle, &actor.footLeftControl},
                             {handles->footRightHandle, &actor.footRightControl}}) {
        ASSERT_NE(grip, nullptr);
        EXPECT_EQ(grip->controlSet, set);
    }
    // A press on the right hand's ring (drawn over the left one) through the event system, then a drag
    // up and forward.
    ActorHandleUI& grip = *handles->handRightHandle;
    auto corners = grip.GetComponent<platform::RectTransform>()->GetWorldCorners();
    // Corners 0 and 2 are opposite, so their mean is the grip's centre, used directly as a screen
    // position.
    vec2 at = (vec2(corners[0]) + vec2(corners[2])) * 0.5f;
    Node* hand = actor.handRightControl.Part;
    vec3 handBefore = hand->Position();
    int pressed = 0;
    grip.onPress += [&] { ++pressed; };
    // Queued input takes effect during the next Step, so the press needs a frame of its own before
    // the drag is queued.
    backend.QueuePointer(at, true);
    Step();
    ASSERT_EQ(pressed, 1);
    backend.QueuePointerMove(at + vec2(120, 150));
    // Several frames are run so that the handle and then the solved bone can catch up with the
    // pointer.
    Step(3);
    backend.QueuePointer(at + vec2(120, 150), false);
    Step();
    // Just a direction and a least distance are asked for, since the exact end depends on the
    // scene's limits and the solver.
    EXPECT_GT(hand->Position().x - handBefore.x, 0.05f);
    EXPECT_GT(hand->Position().y - handBefore.y, 0.05f);
}

}  // namespace
}  // namespace limber::testing
