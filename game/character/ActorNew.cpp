#include "game/character/ActorNew.h"

#include "game/character/ActorComponents.h"
#include "game/character/ContactTracking.h"
#include "game/character/IKControl.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Node.h"
#include "platform/time/Time.h"
#include "standard/util/BehaviourExtensions.h"
#include "standard/util/CollisionDetector.h"

namespace game {

using platform::Node;

namespace {

// First enabled detector on an active node of `node`'s subtree, depth first.
standard::CollisionDetector* FirstDetector(const Node& node) {
    return node.GetComponentInChildren<standard::CollisionDetector>();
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

void ActorNew::Update() {
    isStanding = headCenter && headCenter->Position().y > kStandingHeight;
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

void ActorNew::StartPlay() {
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

platform::Routine ActorNew::NoContactRoutine() {
    float timer = 0;
    co_await platform::NextFrame{};
    while (true) {
        timer += platform::Time::deltaTime;
        if (contactObject) {
            timer = 0;
        } else if (timer >= kNoContactSeconds) {
            break;
        }
        co_await platform::NextFrame{};
    }
    StopAllRoutines();
    onNoContactTimeout();
}

}  // namespace game

REGISTER_COMPONENT(game::ActorNew, Behaviour)
