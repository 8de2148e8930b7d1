/*
 * Remembers where the goal's blocks and pillars stand, then switches them between held still and
 * flying apart. OnCreate has to run before Init, which puts each body back by looking up its index
 * in the recorded positions. Init also undoes Touch, so the same bodies can be broken and rebuilt
 * repeatedly.
 */
#include "standard/util/GoalFlag.h"

#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"

namespace standard {

using platform::Rigidbody;
using platform::vec3;

namespace {

constexpr float kExplosionForce = 200;
constexpr float kExplosionRadius = 50;
const vec3 kExplosionOffset{0, 0, -1};

// Only positions are recorded, so a body that began turned comes back with no local rotation.
void Freeze(Rigidbody* body, vec3 localPosition) {
    if (!body) return;
    body->SetKinematic(true);
    body->GetNode().SetLocalPosition(localPosition);
    body->GetNode().SetLocalRotation(platform::kQuatIdentity);
}

void Blow(Rigidbody* body, vec3 centre) {
    if (!body) return;
    // Must come before the push: a kinematic body ignores forces.
    body->SetKinematic(false);
    body->AddExplosionForce(kExplosionForce, centre, kExplosionRadius, 0, platform::ForceMode::Force);
}

}  // namespace

void GoalFlag::OnCreate() {
    blocks.clear();
    if (blockParent) blockParent->GetComponentsInChildren<Rigidbody>(blocks);
    blockInitPositions.clear();
    for (Rigidbody* block : blocks) blockInitPositions.push_back(block->GetNode().LocalPosition());
    // An empty pillar slot still gets an entry, so index i means the same pillar in both lists.
    pillarInitPositions.clear();
    for (Rigidbody* pillar : pillars)
        pillarInitPositions.push_back(pillar ? pillar->GetNode().LocalPosition() : vec3(0));
    platform::Log("GoalFlag");
}

void GoalFlag::Init() {
    for (std::size_t i = 0; i < blocks.size(); ++i)
        Freeze(blocks[i], i < blockInitPositions.size() ? blockInitPositions[i] : vec3(0));
    for (std::size_t i = 0; i < pillars.size(); ++i)
        Freeze(pillars[i], i < pillarInitPositions.size() ? pillarInitPositions[i] : vec3(0));
}

void GoalFlag::Touch() {
    // The offset is not turned with the flag: at (2, 0, 5) the centre is (2, 0, 4), whichever way
    // it faces.
    vec3 centre = GetNode().Position() + kExplosionOffset;
    for (Rigidbody* block : blocks) Blow(block, centre);
    for (Rigidbody* pillar : pillars) Blow(pillar, centre);
}

}  // namespace standard

REGISTER_COMPONENT(standard::GoalFlag, Behaviour)
