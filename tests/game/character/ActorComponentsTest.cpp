// ActorComponents: the transplant onto a scaled model (collider sizes, moved origin nodes, retargeted
// controls), nodes without counterparts, bone look-ups and the field copy.
#include <gtest/gtest.h>

#include "game/character/ActorComponents.h"
#include "game/character/ActorNew.h"
#include "game/character/IKControl.h"
#include "platform/ik/FabrikSolver.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "standard/util/CollisionDetector.h"
#include "tests/game/character/CharacterFixture.h"

namespace limber::testing {
namespace {

using game::ActorComponents;
using game::ActorNew;
using game::BodyPart;
using game::IKControl;
using platform::Node;
using platform::vec3;

// Looks at both sides of a transplant: Origin finds a node by its path under the actor's Rig, Bone
// finds its counterpart by name in the model's bone list.
class ActorComponentsTest : public CharacterFixture {
protected:
    // The origin node of `bone` in the actor's rig (inactive after the transplant).
    static Node* Origin(ActorNew& actor, const std::string& path) {
        return actor.GetNode().Find("Rig/" + path);
    }
    // Returns the first bone of that name, or null when there is none, so a result needs a check
    // before it is dereferenced.
    static Node* Bone(ActorNew& actor, const std::string& name) {
        for (Node* n : actor.actorComponents->modelBones)
            if (n->Name() == name) return n;
        return nullptr;
    }
};

// The model is 1.25 times the rig's size, so a collider copied with unchanged numbers would come
// out 1.25 times too large. The copy's local values are therefore divided by the ratio: a radius
// of 0.1 becomes 0.08, and 0.08 * 1.25 is 0.1 again in the world.
TEST_F(ActorComponentsTest, TheScaledModelGetsCollidersOfTheOriginsWorldSize) {
    ActorNew& actor = LoadActor({0, 0, 0}, "models/Tall");
    Step();
    ActorComponents& rig = *actor.actorComponents;
    EXPECT_FLOAT_EQ(rig.scaleRatio, 1.25f);
    struct Case {
        const char* originPath;
        const char* bone;
    } cases[] = {{"Armature/Hips/Spine/Chest/Neck/Head", "Head"},
                 {"Armature/Hips/Spine/Chest/UpperArm_L/LowerArm_L/Wrist_L", "Wrist_L"},
                 {"Armature/Hips/Spine/Chest", "Chest"},
                 {"Armature/Hips/UpperLeg_R/LowerLeg_R/Ankle_R", "Ankle_R"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bone);
        Node* origin = Origin(actor, c.originPath);
        Node* bone = Bone(actor, c.bone);
        ASSERT_TRUE(origin && bone);
        // An origin is checked for the collider types it has; one with neither a sphere nor a box
        // would pass with only its look-ups tested.
        if (auto* from = origin->GetComponent<platform::SphereCollider>()) {
            auto* to = bone->GetComponent<platform::SphereCollider>();
            ASSERT_NE(to, nullptr);
            EXPECT_FLOAT_EQ(to->radius, from->radius / 1.25f);
            // Multiplies the copied radius by the bone's real world scale, which ties the result
            // to the model itself and not just to the stored ratio.
            EXPECT_NEAR(to->radius * bone->LossyScale().x, from->radius, 1e-5f);
            ExpectNear(to->center, from->center / 1.25f);
        }
        if (auto* from = origin->GetComponent<platform::BoxCollider>()) {
            auto* to = bone->GetComponent<platform::BoxCollider>();
            ASSERT_NE(to, nullptr);
            ExpectNear(to->size, from->size / 1.25f);
            ExpectNear(to->center, from->center / 1.25f);
        }
    }
}

// These nodes have no bone of their own name in the model, so the name of their parent in the rig
// decides where they go. They are moved, not copied, and must end up active although the rig they
// came from is switched off.
TEST_F(ActorComponentsTest, OriginNodesWithoutABoneMoveUnderTheBoneOfTheirParentsName) {
    ActorNew& actor = LoadActor({0, 0, 0}, "models/Tall");
    Step();
    struct Case {
        const char* node;
        const char* parentBone;
    } cases[] = {{"Mouth", "Jaw"}, {"Pole_Wrist_L", "Chest"}, {"Pole_Ankle_R", "Hips"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        Node* parent = Bone(actor, c.parentBone);
        ASSERT_NE(parent, nullptr);
        Node* moved = parent->Find(c.node);
        ASSERT_NE(moved, nullptr);
        EXPECT_TRUE(moved->ActiveInHierarchy());
        // The std::string makes this a comparison of text; two const char pointers would be
        // compared by address. Only the mouth's local position is checked here, not that of the
        // poles.
        if (std::string(c.node) == "Mouth") ExpectNear(moved->LocalPosition(), {0, 0, 0});
    }
    // Controls point at the model's bones and keep the handles outside the model.
    IKControl* hand = actor.GetControl(BodyPart::HandLeft);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->center, Bone(actor, "UpperArm_L"));
    EXPECT_EQ(hand->handlePoint, Bone(actor, "Wrist_L"));
    EXPECT_EQ(hand->handle, actor.GetNode().Find("Handles/Handle_Wrist_L"));
    // Chest can be dereferenced without a check because the loop above has already asserted that
    // this bone exists.
    EXPECT_EQ(hand->GetPole(), Bone(actor, "Chest")->Find("Pole_Wrist_L"));
    // The solver has to chase the same handle node as its control, or dragging the handle would
    // not move the limb.
    EXPECT_EQ(hand->ikSolver->target, hand->handle);
}

// One small rig covers three outcomes. Head has a bone of its own name, Hat has none but its
// parent's name matches, and Stray misses on both counts because the model has no Nowhere either.
TEST_F(ActorComponentsTest, ANodeWhoseNameAndParentsNameBothMissGoesToTheSceneRootAtTheOrigin) {
    Node& model = NodeAt("Model", {0, 0, 0});
    Node& head = NodeAt("Head", {0, 1.5f, 0}, &model);
    Node& rigNode = NodeAt("Rig", {0, 0, 0});
    Node& originHead = NodeAt("Head", {0, 1.5f, 0}, &rigNode);
    Node& hat = NodeAt("Hat", {0.1f, 1.7f, 0}, &originHead);
    Node& stray = NodeAt("Stray", {2, 2, 0}, &NodeAt("Nowhere", {1, 0, 0}, &rigNode));
    auto& rig = rigNode.AddComponent<ActorComponents>();
    rig.origins = {&originHead, &hat, &stray};
    rig.Apply(model);
    EXPECT_EQ(hat.Parent(), &head);
    // The offset in the rig is dropped: Hat started 0.2 above its parent and 0.1 to the side, and
    // now sits exactly on the bone.
    ExpectNear(hat.LocalPosition(), {0, 0, 0});
    EXPECT_EQ(stray.Parent(), nullptr);
    ExpectNear(stray.LocalPosition(), {0, 0, 0});
    EXPECT_EQ(rig.FindBone("Head"), &head);
    // Only a successful look-up enters the cache; a miss returns null and leaves no entry behind.
    EXPECT_EQ(rig.boneCache.count("Head"), 1u);
    EXPECT_EQ(rig.FindBone("Tail"), nullptr);
    EXPECT_EQ(rig.boneCache.count("Tail"), 0u);
}

// Changing a collider's parent has to change the body it belongs to, even after physics has
// already taken the collider in as a static one.
TEST_F(ActorComponentsTest, AMovedOriginColliderJoinsTheBodyOfTheModel) {
    // The rig outside any body: its collider is static until it moves into the model under the body.
    Node& actor = NodeAt("Actor", {0, 2, 0});
    Node& model = NodeAt("Model", {0, 2, 0}, &actor);
    Node& head = NodeAt("Head", {0, 3, 0}, &model);
    auto& body = actor.AddComponent<platform::Rigidbody>();
    head.AddComponent<platform::SphereCollider>().radius = 0.2f;
    Node& rigNode = NodeAt("Rig", {5, 0, 0});
    Node& originHead = NodeAt("Head", {5, 3, 0}, &rigNode);
    Node& hat = NodeAt("Hat", {5, 3.3f, 0}, &originHead);
    auto& hatCollider = hat.AddComponent<platform::SphereCollider>();
    hatCollider.radius = 0.1f;
    // This step comes before the transplant on purpose: it lets physics register the hat without a
    // body, so the later check proves a change and not a first registration.
    StepPhysics();
    EXPECT_EQ(hatCollider.AttachedRigidbody(), nullptr);
    auto& rig = rigNode.AddComponent<ActorComponents>();
    // Only the hat is listed. Its parent's name still leads to the model's Head, though the rig's
    // own Head is not among the origins.
    rig.origins = {&hat};
    rig.Apply(model);
    ASSERT_EQ(hat.Parent(), &head);
    StepPhysics(10);
    EXPECT_EQ(hatCollider.AttachedRigidbody(), &body);
    // The hat began at x = 5 and the head at x = 0, so matching positions after ten steps show
    // both that it moved to the bone and that it follows the falling body.
    ExpectNear(hat.Position(), head.Position(), 1e-4f);
    EXPECT_LT(head.Position().y, 3.0f);  // falling with the body, hat and all
}

// A control that refers to another control in the rig must, once copied, refer to that control's
// copy. Otherwise the model's arm would steer the head of the inactive rig.
TEST_F(ActorComponentsTest, ReferencesBetweenOriginComponentsPointAtTheirCopies) {
    Node& model = NodeAt("Model", {0, 0, 0});
    Node& arm = NodeAt("Arm", {0, 1, 0}, &model);
    Node& head = NodeAt("Head", {0, 2, 0}, &model);
    Node& rigNode = NodeAt("Rig", {0, 0, 0});
    // The rig is switched off before its controls are added, so the originals are never active
    // beside their copies.
    rigNode.SetActive(false);
    Node& originArm = NodeAt("Arm", {0, 1, 0}, &rigNode);
    Node& originHead = NodeAt("Head", {0, 2, 0}, &rigNode);
    Node& handle = NodeAt("Handle_Head", {0, 2, 0});
    auto& headControl = originHead.AddComponent<IKControl>();
    headControl.handle = &handle;
    auto& armControl = originArm.AddComponent<IKControl>();
    armControl.fixLookIkControlList = {&headControl};
    auto& rig = rigNode.AddComponent<ActorComponents>();
    // The arm is listed before the head it refers to, so the references must come out right even
    // when the target stands later in the list.
    rig.origins = {&originArm, &originHead};
    rig.Apply(model);
    auto* armCopy = arm.GetComponent<IKControl>();
    auto* headCopy = head.GetComponent<IKControl>();
    ASSERT_TRUE(armCopy && headCopy);
    EXPECT_EQ(armCopy->fixLookIkControlList, std::vector<IKControl*>{headCopy});
    EXPECT_EQ(headCopy->handle, &handle);  // node references outside the rig stay
}

// This is the plain field copy alone, without the redirecting of references that Apply adds. Both
// nodes are inactive, so neither control is active while its fields are compared.
TEST_F(ActorComponentsTest, CopyClassValuesCopiesEveryFieldAndSharesReferences) {
    Node& a = NodeAt("A", {0, 0, 0});
    Node& b = NodeAt("B", {0, 0, 0});
    Node& handle = NodeAt("Handle", {0, 0, 0});
    a.SetActive(false);
    b.SetActive(false);
    auto& source = a.AddComponent<IKControl>();
    auto& target = b.AddComponent<IKControl>();
    source.handle = &handle;
    source.maxLength = 0.8f;
    source.use = false;
    // The source lists itself as a child. The target must afterwards list the source and not
    // itself, which shows that pointers are carried over unchanged.
    source.children = {&source};
    source.startPosition = {1, 2, 3};
    EXPECT_TRUE(ActorComponents::CopyClassValues(source, target));
    EXPECT_EQ(target.handle, &handle);
    EXPECT_FLOAT_EQ(target.maxLength, 0.8f);
    EXPECT_FALSE(target.use);
    EXPECT_EQ(target.children, std::vector<IKControl*>{&source});
    ExpectNear(target.startPosition, {1, 2, 3});
    auto& solver = b.AddComponent<platform::FabrikSolver>();
    EXPECT_FALSE(ActorComponents::CopyClassValues(source, solver));  // not one type: nothing copied
}

}  // namespace
}  // namespace limber::testing

namespace limber::testing {
namespace {

// Adds nothing to the character fixture; the separate name gives the model swap a suite of its
// own.
class ModelSwapTest : public CharacterFixture {};

// A successful swap leaves the new model as child 0 under the name Model, with the actor still at
// three children, so it replaced the old one instead of being added beside it. The refused swaps
// that follow must each name their cause and leave the scene as it was.
TEST_F(ModelSwapTest, AnInstanceSwapsItsModelForAnotherTemplateInTheSamePlace) {
    game::ActorNew& actor = LoadActor({0, 0, 0}, "models/Tall");
    Node& holder = *actor.GetNode().Child(0);
    EXPECT_EQ(holder.Name(), "Model");
    EXPECT_EQ(actor.GetNode().ChildCount(), 3);
    ASSERT_NE(holder.Find("Armature"), nullptr);
    // The scale sits on the Armature below the holder, so this value tells the tall model from
    // another one under the same holder name.
    EXPECT_FLOAT_EQ(holder.Find("Armature")->LocalScale().x, 1.25f);

    // Each case pairs the content of a "set" object with a piece of text that its error message
    // must contain.
    struct Case {
        const char* set;
        const char* error;
    } cases[] = {
        {R"({ "": { "template": "models/Tall" } })", "swaps a node inside the instance"},
        {R"({ "Model": { "template": "models/Nobody" } })", "models/Nobody"},
        {R"({ "Nowhere": { "template": "models/Tall" } })", "no node \"Nowhere\""},
    };
    for (const Case& c : cases) {
        std::string text = std::string(R"({ "template": "characters/Actor", "set": )") + c.set + " }";
        // The count is taken anew for each case, since the actor loaded above stays in the scene
        // and adds to it.
        int before = scene.NodeCount();
        auto loaded = platform::ContentLoader::LoadTree("test/Swap.json", text, scene);
        ASSERT_FALSE(loaded) << c.set;
        EXPECT_NE(loaded.ErrorMessage().find(c.error), std::string::npos) << loaded.ErrorMessage();
        // Destroyed nodes may linger until they are flushed, so counting before this call could
        // include remains of the refused tree.
        scene.FlushDestroyed();
        EXPECT_EQ(scene.NodeCount(), before);  // nothing half-made is left behind
    }
}

}  // namespace
}  // namespace limber::testing
