/*
 * Gathers the actor's model, rigidbody, contact detector and IK components at creation, then
 * either initialises the control sets or switches the IK components off, as useIk says. In
 * LateUpdate the sets apply their floor and pole corrections. Detector reports arrive in
 * HandleCollision, which announces a contact and starts the routine that announces its end.
 */
#include "game/character/Actor.h"

#include "game/character/ContactTracking.h"
#include "platform/ik/FabrikSolver.h"
#include "platform/ik/LookAt.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Node.h"
#include "standard/util/BehaviourExtensions.h"
#include "standard/util/CollisionDetector.h"

namespace game {

using platform::Node;

// The order is part of the contract, because ActorHandleUISet pairs grips with these sets by
// index. The pointers lead into this actor and are valid only while it lives.
std::vector<ActorControlSet*> Actor::ControlSets() {
    return {&bodyControl,     &headControl,     &neckControl,      &handLeftControl,
            &handRightControl, &footLeftControl, &footRightControl};
}

void Actor::OnCreate() {
    cachedTransform = &GetNode();
    model = nullptr;
    for (Node* child : cachedTransform->Children())
        if (child->Name() == "Model") {
            model = child;
            break;
        }
    physicsBody = GetComponent<platform::Rigidbody>();
    collisionDetector = GetComponentInChildren<standard::CollisionDetector>();
    // The detector stays as authored (ActorNew switches its own off until play; this one has no play).
    if (collisionDetector) collisionDetector->OnDetectCollision += [this](Node* other) { HandleCollision(other); };
    startPosition = cachedTransform->Position();
    startRotation = cachedTransform->Rotation();
    solvers.clear();
    lookComponents.clear();
    cachedTransform->GetComponentsInChildren<platform::FabrikSolver>(solvers, true);
    cachedTransform->GetComponentsInChildren<platform::LookAt>(lookComponents, true);
    if (useIk) {
        // Init must come before the first LateStep, since it looks up the solver that LateStep
        // works on.
        for (ActorControlSet* set : ControlSets()) set->Init();
        floorRay = FloorRay{};
        floorHit = platform::RaycastHit{};
        // Zero means not looked up yet; the mask is static, so later actors reuse it.
        if (floorMask == 0) floorMask = platform::Layers::GetMask({"Ground"});
    } else {
        for (platform::FabrikSolver* solver : solvers) solver->SetEnabled(false);
        for (platform::LookAt* look : lookComponents) look->SetEnabled(false);
    }
}

void Actor::LateUpdate() {
    if (!useIk) return;
    // The neck set has no after-frame step.
    for (ActorControlSet* set : {&bodyControl, &headControl, &handLeftControl, &handRightControl, &footLeftControl,
                                 &footRightControl})
        set->LateStep(GetScene());
}

void Actor::HandleCollision(Node* other) {
    if (!collisionDetector ||
        !ReportContact(other, collisionDetector->GetNode(), *cachedTransform, contactLostTime, contactObject))
        return;
    onContactBegin(this, collisionDetector->GetNode().Position());
    // The handle is kept in contactRoutine so that a new contact restarts the wait for the end
    // instead of adding a second one.
    standard::BehaviourExtensions::RestartRoutine(*this, contactRoutine,
                                                  ContactEndRoutine(contactLostTime, contactObject, onContactEnd));
}

}  // namespace game

REGISTER_COMPONENT(game::Actor, Behaviour)
