#include <vector>

#include "platform/physics/Cloth.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace limber::testing {
namespace {

using namespace platform;

class ClothTest : public PhysicsFixture {
protected:
    // A 1 × 1 cape whose rest shape lies flat (the node turned so its -y points along +z), so that it
    // swings down under gravity from its pinned top edge.
    Cloth& FlatCape(vec3 position) {
        Node& node = scene.CreateNode("Cape");
        node.SetActive(false);  // settings first, as content loading does
        node.SetPosition(position);
        node.SetRotation(Euler(-90, 0, 0));
        auto& cloth = node.AddComponent<Cloth>();
        cloth.resolutionX = cloth.resolutionY = 6;
        node.SetActive(true);
        return cloth;
    }
    float LowestY(const Cloth& cloth) {
        float y = 1e9f;
        for (int i = 0; i < cloth.VertexCount(); ++i) y = std::min(y, cloth.Vertex(i).y);
        return y;
    }
};

TEST_F(ClothTest, HangsFromItsPinnedEdgeUnderGravity) {
    Cloth& cloth = FlatCape({0, 3, 0});
    ASSERT_EQ(cloth.VertexCount(), 36);
    EXPECT_NEAR(LowestY(cloth), 3.0f, 1e-4f);
    StepPhysics(100);
    EXPECT_LT(LowestY(cloth), 2.3f) << "the free edge swung down";
    for (int i = 0; i < 6; ++i)
        ExpectNear(cloth.Vertex(i), cloth.GetNode().TransformPoint(cloth.RestVertex(i)), 1e-4f);
    // The pinned edge follows its node.
    cloth.GetNode().Translate({1, 0, 0});
    StepPhysics(1);
    ExpectNear(cloth.Vertex(0), cloth.GetNode().TransformPoint(cloth.RestVertex(0)), 1e-4f);
}

TEST_F(ClothTest, StartsAgainFromItsRestShapeWhenReEnabled) {
    Cloth& cloth = FlatCape({0, 3, 0});
    StepPhysics(60);
    ASSERT_LT(LowestY(cloth), 2.8f);
    cloth.GetNode().SetActive(false);
    EXPECT_EQ(cloth.VertexCount(), 0);
    cloth.GetNode().SetActive(true);
    ASSERT_EQ(cloth.VertexCount(), 36);
    for (int i = 0; i < cloth.VertexCount(); ++i)
        ExpectNear(cloth.Vertex(i), cloth.GetNode().TransformPoint(cloth.RestVertex(i)), 1e-5f);
}

TEST_F(ClothTest, CollidesWithTheCharacterAndWithStatics) {
    // A kinematic body, or a static collider, right under the cape's free part holds it up.
    for (bool body : {true, false}) {
        Node& actor = scene.CreateNode("Actor");
        if (body) Body(actor, true);
        Box("Back", {0, 2.5f, 0.6f}, {2, 0.2f, 1}, 0, &actor);
        Cloth& cloth = FlatCape({0, 3, 0});
        StepPhysics(100);
        for (int i = 6; i < cloth.VertexCount(); ++i) {
            vec3 v = cloth.Vertex(i);
            if (v.z > 0.2f && v.z < 1.0f && std::abs(v.x) < 0.9f) {
                EXPECT_GT(v.y, 2.5f) << "vertex " << i << (body ? " on the body" : " on the static");
            }
        }
        scene.DestroyImmediate(cloth.GetNode());
        scene.DestroyImmediate(actor);
    }
}

// A cape restarted at every attempt over a body whose shapes are rebuilt each time (a new size) keeps no
// collision cells from the attempts before: over a long play they would only pile up.
TEST_F(ClothTest, RestartsOverRebuiltShapesLeaveNoCollisionCellsBehind) {
    Node& actor = scene.CreateNode("Actor");
    Body(actor, true);
    Node& back = Box("Back", {0, 2.5f, 0.6f}, {2, 0.2f, 1}, 0, &actor);
    Cloth& cloth = FlatCape({0, 3, 0});
    PhysicsWorld& world = PhysicsWorld::Of(scene);
    int most = 0;
    for (int attempt = 0; attempt < 12; ++attempt) {
        back.GetComponent<BoxCollider>()->SetSize({2 + 0.01f * float(attempt), 0.2f, 1});
        cloth.GetNode().SetActive(false);
        cloth.GetNode().SetActive(true);
        StepPhysics(20);
        ASSERT_GT(world.ClothCollisionCells(), 0) << "the cape touches the body";
        if (attempt == 1) most = world.ClothCollisionCells();
        if (attempt > 1) EXPECT_LE(world.ClothCollisionCells(), most) << "attempt " << attempt;
    }
}

}  // namespace
}  // namespace limber::testing
