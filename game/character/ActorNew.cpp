#include "game/character/ActorNew.h"

#include <algorithm>

#include "game/character/ActorComponents.h"
#include "game/character/ContactTracking.h"
#include "game/character/IKControl.h"
#include "platform/core/Log.h"
#include "platform/ik/FabrikSolver.h"
#include "platform/ik/LookAt.h"
#include "platform/physics/Rigidbody.h"
#include "platform/rig/TargetFollower.h"
#include "platform/scene/Node.h"
#include "platform/time/Time.h"
#include "standard/util/BehaviourExtensions.h"
#include "standard/util/CollisionDetector.h"
#include "standard/util/TimeExtensions.h"

namespace game {

using platform::Node;

namespace {

// First enabled detector on an active node of `node`'s subtree, depth first.
standard::CollisionDetector* FirstDetector(const Node& node) {
    return node.GetComponentInChildren<standard::CollisionDetector>();
}

void CollectNodes(Node& node, std::vector<Node*>& out) {
    out.push_back(&node);
    for (Node* child : node.Children()) CollectNodes(*child, out);
}

}  // namespace

void ActorNew::OnCreate() {
    cachedTransform = &GetNode();
    startPosition = cachedTransform->Position();
    startRotation = cachedTransform->Rotation();
    physicsBody = GetComponent<platform::Rigidbody>();
    actorComponents = GetComponentInChildren<ActorComponents>();
    handlesRoot = nullptr;
    for (Node* child : cachedTransform->Children())
        if (child->Name() == "Handles") {
            handlesRoot = child;
            break;
        }
}

void ActorNew::Start() {
    Node* holder = cachedTransform->ChildCount() > 0 ? cachedTransform->Child(0) : nullptr;
    if (!holder || holder->ChildCount() == 0) {
        platform::Log("there is no model");
        return;
    }
    model = holder->Child(0);
    if (actorComponents) {
        actorComponents->Apply(*model);
        actorComponents->GetNode().SetActive(false);
    }
    controls.clear();
    cachedTransform->GetComponentsInChildren<IKControl>(controls);
    collisionDetector = FirstDetector(*cachedTransform);
    if (collisionDetector) {
        collisionDetector->OnDetectCollision += [this](Node* other) { HandleCollision(other); };
        collisionDetector->SetEnabled(false);
    }
    IKControl* head = GetControl(BodyPart::Head);
    headCenter = head ? head->center : nullptr;
}

void ActorNew::UpdateStanding() {
    isStanding = headCenter && headCenter->Position().y > kStandingHeight;
}

void ActorNew::Update() {
    UpdateStanding();
    // Counted here, before the controls' and solvers' late updates of the same frame.
    if (settleFramesLeft > 0 && --settleFramesLeft == 0) SetControlsEnabled(false);
}

void ActorNew::SettlePose() {
    SetControlsEnabled(true);
    settleFramesLeft = kSettleFrames + 1;
}

void ActorNew::SetControlsEnabled(bool enabled) {
    for (IKControl* control : controls) {
        control->SetSolverEnabled(enabled);
        control->SetEnabled(enabled);
    }
}

void ActorNew::Init() {
    // Never created (its node was never active): there is no start placement to return to.
    if (!cachedTransform) return;
    cachedTransform->SetPositionAndRotation(startPosition, startRotation);
    if (physicsBody) physicsBody->SetKinematic(true);
    settleFramesLeft = 0;
    for (IKControl* control : controls) {
        control->SetSolverEnabled(true);
        control->SetEnabled(true);
        control->Init();
    }
    SetHandlesVisible(true);
    if (collisionDetector) collisionDetector->SetEnabled(false);
    contactObject = nullptr;
}

void ActorNew::FinishPose() {
    if (!cachedTransform || !model) return;
    // One frame's after-frame work, in its execution order. Each pass starts from where the one before
    // left the bones (a chain solved from a chest that moved after it), so a pose goes on settling for
    // a frame or two after the last release. The lists are gathered afresh into kept buffers, so a
    // start allocates nothing once the first has sized them.
    followers.clear();
    solvers.clear();
    looks.clear();
    bones.clear();
    cachedTransform->GetComponentsInChildren<platform::TargetFollower>(followers);
    cachedTransform->GetComponentsInChildren<platform::FabrikSolver>(solvers);
    cachedTransform->GetComponentsInChildren<platform::LookAt>(looks);
    CollectNodes(*model, bones);
    before.resize(bones.size());
    for (int pass = 0; pass < kSettlePasses; ++pass) {
        for (std::size_t i = 0; i < bones.size(); ++i) before[i] = bones[i]->Position();
        for (auto* follower : followers)
            if (follower->IsActiveAndEnabled()) follower->Apply();
        for (IKControl* control : controls)
            if (control->IsActiveAndEnabled()) control->LateUpdate();
        for (auto* solver : solvers)
            if (solver->IsActiveAndEnabled()) solver->LateUpdate();
        for (auto* look : looks)
            if (look->IsActiveAndEnabled()) look->Apply();
        float moved = 0;
        for (std::size_t i = 0; i < bones.size(); ++i)
            moved = std::max(moved, glm::length(bones[i]->Position() - before[i]));
        if (moved < kSettledDistance) break;
    }
}

void ActorNew::StartPlay() {
    FinishPose();
    SetHandlesVisible(false);
    settleFramesLeft = 0;
    SetControlsEnabled(false);
    if (physicsBody) physicsBody->SetKinematic(false);
    if (collisionDetector) collisionDetector->SetEnabled(true);
    standard::BehaviourExtensions::RestartRoutine(*this, noContactRoutine, NoContactRoutine());
    onPlayStarted();
}

void ActorNew::ShowHandles() {
    SetHandlesVisible(true);
}

void ActorNew::SetHandlesVisible(bool visible) {
    for (IKControl* control : controls) control->SetHandleVisible(visible);
}

IKControl* ActorNew::GetControl(BodyPart part) const {
    std::string_view text = BodyPartHandleText(part);
    for (IKControl* control : controls)
        if (control->handle && control->handle->Name().find(text) != std::string::npos) return control;
    return nullptr;
}

Node* ActorNew::GetHandle(BodyPart part) const {
    IKControl* control = GetControl(part);
    return control ? control->handle : nullptr;
}

void ActorNew::HandleCollision(Node* other) {
    if (!collisionDetector ||
        !ReportContact(other, collisionDetector->GetNode(), *cachedTransform, contactLostTime, contactObject))
        return;
    onContactBegin(this, collisionDetector->GetNode().Position());
    standard::BehaviourExtensions::RestartRoutine(*this, contactRoutine, ContactEndRoutine());
}

platform::Routine ActorNew::ContactEndRoutine() {
    return game::ContactEndRoutine(contactLostTime, contactObject, onContactEnd);
}

// Counted in physics steps, as the mouth's detector reports at each one (detectAtPhysicsSteps): the
// watch gives up after as many steps at any frame rate.
platform::Routine ActorNew::NoContactRoutine() {
    using standard::TimeExtensions::PhysicsStepWait;
    const int timeoutSteps = standard::TimeExtensions::PhysicsSteps(kNoContactSeconds);
    int steps = 0;
    co_await PhysicsStepWait();
    while (true) {
        ++steps;
        if (contactObject) {
            steps = 0;
        } else if (steps >= timeoutSteps) {
            break;
        }
        co_await PhysicsStepWait();
    }
    StopAllRoutines();
    onNoContactTimeout();
}

}  // namespace game

REGISTER_COMPONENT(game::ActorNew, Behaviour)
