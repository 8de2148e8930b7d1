/*
 * Turns each cloth component into a Bullet soft body whose top row hangs from the component's
 * node. Add ties a new record to the component and builds the patch; Remove and the destructor
 * take the body out of the world, untie the component and free the record. Around each world step
 * Pin has to run before and SnapPinned after, or the top row lags behind its node. Both rely on
 * the particles and the rest positions sharing one index order, row by row from the top.
 */
#include "platform/physics/detail/ClothBodies.h"

#include <BulletSoftBody/btSoftBodyHelpers.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/Cloth.h"
#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/ColliderShapes.h"
#include "platform/physics/detail/PhysicsAccess.h"
#include "platform/scene/Node.h"

namespace platform::detail {

ClothBodies::~ClothBodies() {
    for (ClothNative* c : cloths) {
        Destroy(*c);
        PhysicsAccess::Attach(*c->cloth, nullptr, nullptr);
        delete c;
    }
}

void ClothBodies::Add(Cloth& cloth) {
    if (PhysicsAccess::Native(cloth)) return;
    auto* c = new ClothNative();
    c->cloth = &cloth;
    PhysicsAccess::Attach(cloth, &owner, c);
    cloths.push_back(c);
    Create(*c);
}

void ClothBodies::Remove(Cloth& cloth) {
    ClothNative* c = PhysicsAccess::Native(cloth);
    if (!c) return;
    Destroy(*c);
    std::erase(cloths, c);
    PhysicsAccess::Attach(cloth, nullptr, nullptr);
    delete c;
}

void ClothBodies::Create(ClothNative& c) {
    Cloth& cloth = *c.cloth;
    Node& node = cloth.GetNode();
    constexpr float kMin = ColliderShapes::kMinDimension;
    // Two particles per side is the least that works: the spacing below divides by rx - 1 and ry -
    // 1.
    int rx = std::max(cloth.resolutionX, 2), ry = std::max(cloth.resolutionY, 2);
    float w = std::max(std::fabs(cloth.size.x), kMin), h = std::max(std::fabs(cloth.size.y), kMin);
    c.rest.clear();
    // With w = 2, h = 1 and a 3 by 3 grid, x runs -1, 0, 1 and y runs 0, -0.5, -1, so indices 0 to
    // 2 are the top row.
    for (int iy = 0; iy < ry; ++iy)
        for (int ix = 0; ix < rx; ++ix)
            c.rest.push_back(
                vec3(-w * 0.5f + w * float(ix) / float(rx - 1), -h * float(iy) / float(ry - 1), 0));
    auto corner = [&](float x, float y) { return ToBt(node.TransformPoint(vec3(x, y, 0))); };
    c.soft = btSoftBodyHelpers::CreatePatch(bullet.SoftInfo(), corner(-w * 0.5f, 0), corner(w * 0.5f, 0),
                                            corner(-w * 0.5f, -h), corner(w * 0.5f, -h), rx, ry, 0, true);
    // CreatePatch places the nodes by interpolation; put them exactly on the rest shape.
    for (int i = 0; i < c.soft->m_nodes.size(); ++i) {
        btVector3 p = ToBt(node.TransformPoint(c.rest[i]));
        c.soft->m_nodes[i].m_x = c.soft->m_nodes[i].m_q = p;
        c.soft->m_nodes[i].m_v = btVector3(0, 0, 0);
    }
    btSoftBody::Material* material = c.soft->m_materials[0];
    material->m_kLST = std::clamp(cloth.stretchStiffness, 0.0f, 1.0f);
    material->m_kAST = std::clamp(cloth.bendStiffness, 0.0f, 1.0f);
    c.soft->generateBendingConstraints(2, material);
    c.soft->m_cfg.kDP = std::clamp(cloth.damping, 0.0f, 1.0f);
    c.soft->m_cfg.piterations = 4;
    c.soft->m_cfg.collisions = btSoftBody::fCollision::SDF_RS;
    // The mass is shared out first and the top row fixed afterwards, so the pinned share is
    // dropped: 0.9 over 3 by 3 particles gives 0.1 each, and 0.6 stays free to swing. Mass 0 means
    // immovable to the solver.
    c.soft->setTotalMass(std::max(cloth.mass, 1e-4f), false);
    c.pinnedCount = rx;
    for (int i = 0; i < c.pinnedCount; ++i) c.soft->setMass(i, 0);
    c.soft->setUserPointer(&cloth);
    // Set before the body is added, since the pair filter reads the kind to find the cloth's
    // layer.
    c.soft->setUserIndex(kClothKind);
    bullet.World().addSoftBody(c.soft, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

void ClothBodies::Destroy(ClothNative& c) {
    if (!c.soft) return;
    bullet.World().removeSoftBody(c.soft);
    delete c.soft;
    c.soft = nullptr;
    // The distance cells cloth collision caches per collider shape are never collected on their own, and
    // shapes rebuilt each attempt leave theirs behind: a cloth that goes (or restarts) clears them, and
    // the cloths that stay build what they touch again.
    bullet.SoftInfo().m_sparsesdf.Reset();
}

int ClothBodies::CollisionCells() {
    return bullet.SoftInfo().m_sparsesdf.ncells;
}

void ClothBodies::Pin(float seconds) {
    for (ClothNative* c : cloths) {
        Node& node = c->cloth->GetNode();
        for (int i = 0; i < c->pinnedCount; ++i) {
            btSoftBody::Node& n = c->soft->m_nodes[i];
            // A pin 0.1 away from its target in a step of 0.02 gets speed 5. `seconds` must not be
            // zero.
            n.m_v = (ToBt(node.TransformPoint(c->rest[i])) - n.m_x) / seconds;
        }
        // Cancels the gravity Bullet adds during the step. Pinned particles have no mass, so
        // addVelocity passes over them and their velocity from above stands.
        if (!c->cloth->useGravity) c->soft->addVelocity(-bullet.Gravity() * seconds);
    }
}

void ClothBodies::SnapPinned() {
    for (ClothNative* c : cloths) {
        Node& node = c->cloth->GetNode();
        for (int i = 0; i < c->pinnedCount; ++i) {
            btSoftBody::Node& n = c->soft->m_nodes[i];
            n.m_x = ToBt(node.TransformPoint(c->rest[i]));
            n.m_v = btVector3(0, 0, 0);
        }
    }
}

}  // namespace platform::detail
