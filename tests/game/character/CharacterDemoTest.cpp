// The character demo scene: it loads, both characters (one on the scaled model) are ready to pose, and
// its keys hand them to physics and back.
#include <gtest/gtest.h>

#include "game/character/ActorComponents.h"
#include "game/character/ActorNew.h"
#include "game/character/IKControl.h"
#include "platform/physics/Rigidbody.h"
#include "tests/game/character/CharacterFixture.h"

namespace limber::testing {
namespace {

class CharacterDemoTest : public CharacterFixture {};

TEST_F(CharacterDemoTest, BothFiguresPoseAndTheKeysSwitchThemBetweenPhysicsAndPosing) {
    auto roots = platform::ContentLoader::LoadScene(scene, "scenes/character");
    ASSERT_TRUE(roots) << roots.ErrorMessage();
    Step(2);
    std::vector<game::ActorNew*> actors;
    for (const char* name : {"Pip", "Tall"}) {
        platform::Node* node = scene.Find(name);
        ASSERT_NE(node, nullptr) << name;
        actors.push_back(node->GetComponent<game::ActorNew>());
        ASSERT_EQ(actors.back()->controls.size(), 7u) << name;
        EXPECT_TRUE(actors.back()->isStanding) << name;
    }
    EXPECT_FLOAT_EQ(actors[1]->actorComponents->scaleRatio, 1.25f);
    // Every grip starts on its limb: the start pose is within each control's reach.
    for (game::ActorNew* actor : actors)
        for (game::IKControl* c : actor->controls) {
            SCOPED_TRACE(actor->GetNode().Name() + " " + c->handle->Name());
            ExpectNear(c->GetHandleAnchor()->Position(), c->handle->Position(), 0.02f);
        }

    backend.QueueKey(platform::Key::Space, true);
    Step();
    for (game::ActorNew* actor : actors) EXPECT_FALSE(actor->physicsBody->IsKinematic());
    backend.QueueKey(platform::Key::Space, false);
    StepPhysics(30);
    backend.QueueKey(platform::Key::R, true);
    Step();
    for (game::ActorNew* actor : actors) {
        EXPECT_TRUE(actor->physicsBody->IsKinematic());
        ExpectNear(actor->GetNode().Position(), actor->startPosition);
    }
}

}  // namespace
}  // namespace limber::testing
