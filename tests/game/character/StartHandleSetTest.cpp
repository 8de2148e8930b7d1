// StartHandleSet: stored positions placed on creation by grip order, the run-time capture switch, and a
// character reset returning to the stored pose.
#include <gtest/gtest.h>

#include "game/character/ActorNew.h"
#include "game/character/IKControl.h"
#include "game/character/StartHandleSet.h"
#include "tests/game/character/CharacterFixture.h"

namespace limber::testing {
namespace {

using game::StartHandleSet;
using platform::Node;
using platform::vec3;

// Fixture for the tests that build the set by hand. The set comes back on an inactive node, so a
// test can still move nodes or change values before SetActive(true) makes the set place its
// handles.
class StartHandleSetTest : public CharacterFixture {
protected:
    // Six handle nodes with grips, in the given order, under one inactive node that carries the set.
    StartHandleSet& Set(const std::vector<const char*>& names, Node*& rootHandle) {
        Node& handles = NodeAt("Handles", {0, 0, 0});
        handles.SetActive(false);
        // The handles start at the origin, so a non-zero position after activation must come from
        // the set. The order of these Grip calls decides which stored value each handle gets.
        for (const char* name : names) Grip(NodeAt(name, {0, 0, 0}, &handles));
        rootHandle = &NodeAt("Handle_Root", {0, 0, 0}, &handles);
        auto& set = handles.AddComponent<StartHandleSet>();
        set.root = rootHandle;
        set.rootM = {0, 0.9f, 0};
        set.upperBody = {0, 1.2f, 0};
        // The two wrists differ in height as well as side, so a swapped pair cannot pass for the
        // right one.
        set.wristL = {0.3f, 1.2f, 0};
        set.wristR = {-0.3f, 1, 0};
        set.ankleL = {0.1f, 0.2f, 0};
        set.ankleR = {-0.1f, 0.2f, 0};
        set.head = {0, 1.45f, 0};
        return set;
    }
    // Same order as the stored fields, from upperBody to head; a different order sends values to
    // other handles.
    const std::vector<const char*> usual{"UpperBody", "Wrist_L", "Wrist_R", "Ankle_L", "Ankle_R", "Head"};
};

TEST_F(StartHandleSetTest, StoredValuesGoToTheHandlesByGripOrder) {
    for (bool reordered : {false, true}) {
        SCOPED_TRACE(reordered);
        std::vector<const char*> names = usual;
        // Node names play no part in the matching: with Wrist_R second in line, it receives
        // wristL, (0.3, 1.2, 0).
        if (reordered) std::swap(names[1], names[2]);
        Node* root = nullptr;
        StartHandleSet& set = Set(names, root);
        set.GetNode().SetActive(true);
        Node& handles = set.GetNode();
        ExpectNear(handles.Find("Wrist_L")->LocalPosition(), reordered ? set.wristR : set.wristL);
        ExpectNear(handles.Find("Wrist_R")->LocalPosition(), reordered ? set.wristL : set.wristR);
        ExpectNear(handles.Find("Head")->LocalPosition(), set.head);
        ExpectNear(root->Position(), {0, 0.9f, 0});
        // Removes this pass's tree at once, so the second pass does not share the scene with
        // handles of the same names. The set dies with it.
        scene.DestroyImmediate(handles);
    }
}

TEST_F(StartHandleSetTest, TheRootsStoredPositionIsAWorldPositionWhereverTheHandlesAre) {
    Node* root = nullptr;
    StartHandleSet& set = Set(usual, root);
    // The root is a child of the moved node, so staying at world (0, 0.9, 0) means a local
    // position of (-2, 0.4, 0).
    set.GetNode().SetPosition({2, 0.5f, 0});  // a character placed away from the origin
    set.GetNode().SetActive(true);
    ExpectNear(root->Position(), {0, 0.9f, 0});
    ExpectNear(set.GetNode().Find("Head")->LocalPosition(), set.head);  // the handles' values stay local
}

TEST_F(StartHandleSetTest, TheRunTimeSwitchCapturesTheCurrentPositionsOnce) {
    Node* root = nullptr;
    StartHandleSet& set = Set(usual, root);
    set.GetNode().SetActive(true);
    set.GetNode().Find("Wrist_L")->SetLocalPosition({0.4f, 1.3f, 0});
    set.GetNode().SetPosition({2, 0, 0});  // the root's own (local) position is what is captured
    // In world space the root is now at (2.1, 1, 0), so a capture of the world position would fail
    // the check on rootM below.
    root->SetLocalPosition({0.1f, 1, 0});
    set.setPosition = true;
    Step();
    ExpectNear(set.wristL, {0.4f, 1.3f, 0});
    ExpectNear(set.rootM, {0.1f, 1, 0});
    EXPECT_FALSE(set.setPosition);
    // The switch has cleared itself, so this move must not reach wristL on the next step.
    set.GetNode().Find("Wrist_L")->SetLocalPosition({0, 0, 0});
    Step();
    ExpectNear(set.wristL, {0.4f, 1.3f, 0});
    // The second switch is served by OnValidate, called directly here without a step, and it also
    // clears itself after one capture.
    set.checkStartPosition = true;
    set.OnValidate();
    ExpectNear(set.wristL, {0, 0, 0});
    EXPECT_FALSE(set.checkStartPosition);
}

TEST_F(StartHandleSetTest, ACharacterStartsAtTheStoredPoseAndAResetReturnsThere) {
    // The override replaces only wristL in the template's set. Its z of -0.17 is kept in the later
    // move, so the reset has to restore x and y.
    auto loaded = platform::ContentLoader::LoadTree("test/Player.json",
                                                    R"({ "template": "characters/Actor", "name": "Player",
             "set": { "Handles:StartHandleSet": { "wristL": [0.3, 1.2, -0.17] } } })",
                                                    scene);
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    auto& actor = *loaded.Value()->GetComponent<game::ActorNew>();
    Step();
    Node* handle = actor.GetHandle(game::BodyPart::HandLeft);
    ExpectNear(handle->LocalPosition(), {0.3f, 1.2f, -0.17f});
    // Moves the hand off the stored pose, so that Init has something to undo.
    handle->SetLocalPosition({0, 0.5f, -0.17f});
    actor.Init();
    ExpectNear(handle->LocalPosition(), {0.3f, 1.2f, -0.17f});
}

}  // namespace
}  // namespace limber::testing
