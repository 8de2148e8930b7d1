/*
 * Turns a press and drag on the grip into handle moves. A press records the gap between handle and
 * pointer and starts a routine that makes one drag step per frame until the release stops it. Each
 * step sends the wanted point through the control, which may change it, and only then tells the
 * subscribers, among them follower grips that move their own handles. Bind must come first:
 * without a control, presses, drag steps and LateUpdate are ignored.
 */
#include "game/character/IKHandleUI.h"

#include "game/character/IKControl.h"
#include "platform/app/Input.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "standard/util/BehaviourExtensions.h"

namespace game {

using platform::Node;
using platform::vec3;

void IKHandleUI::OnCreate() {
    cachedTransform = &GetNode();
    parentNode = GetNode().Parent();
}

platform::Camera* IKHandleUI::PointerCamera() const {
    // Only the live stage's camera rig is active, so the scene's main camera is the one that draws it.
    return platform::Camera::Main(GetScene());
}

vec3 IKHandleUI::GetPointerScreenPoint() const {
    platform::vec2 pixels = platform::Input::MousePosition();
    platform::Camera* camera = PointerCamera();
    float depth = camera ? -camera->GetNode().Position().z : 0.0f;
    return vec3(pixels, depth);
}

bool IKHandleUI::PointerWorldPoint(vec3& out) const {
    platform::Camera* camera = PointerCamera();
    if (!camera) return false;
    out = camera->ScreenToWorldPoint(GetPointerScreenPoint());
    return true;
}

void IKHandleUI::OnPointerPressed(const platform::PointerEventData&) {
    platform::LogDebug("OnPointerDown");
    if (!control || !control->use) return;
    onAnyPress();
    pressPosition = cachedTransform->Position();
    onPress();
    PointerWorldPoint(pointerWorldPosition);
    // Keeping this gap through the drag stops the handle from jumping to the pointer: handle x 2
    // and pointer x 1.5 give 0.5.
    grabOffset = control->handle ? control->handle->Position() - pointerWorldPosition : platform::kVec3Zero;
    standard::BehaviourExtensions::RestartRoutine(*this, dragRoutine, DragRoutine());
}

void IKHandleUI::OnPointerReleased(const platform::PointerEventData&) {
    standard::BehaviourExtensions::SafeStopRoutine(*this, dragRoutine);
    onRelease();
    onAnyRelease();
}

platform::Routine IKHandleUI::DragRoutine() {
    while (true) {
        MoveHandle();
        co_await platform::NextFrame{};
    }
}

void IKHandleUI::MoveHandle() {
    if (!control) return;
    PointerWorldPoint(pointerWorldPosition);
    vec3 target = pointerWorldPosition + grabOffset;
    // Both arguments go in by reference: `target` comes back clamped, and a floor lift is added to
    // `grabOffset`, so the next step starts from the lifted gap.
    control->MoveHandle(target, grabOffset);
    onDrag();
    onDragDelta(target - pressPosition);
}

void IKHandleUI::Bind(IKControl& bound) {
    control = &bound;
    // Runs before the ratio fields are set, so a first Bind puts the grip at the handle itself,
    // not on the radius.
    SnapToHandle();
    if (bound.uiPosRatio != 1.0f && bound.center) {
        ratioCenter = bound.center;
        posRatio = bound.uiPosRatio;
        ratioMaxLength = bound.maxLength;
    }
}

void IKHandleUI::AddFollower(IKHandleUI& follower) {
    // The lambdas keep this raw pointer, so the follower must live as long as these actions can
    // fire.
    IKHandleUI* f = &follower;
    onPress += [f] { f->RecordFollowStart(); };
    onDragDelta += [f](vec3 delta) { f->Follow(delta); };
    onRelease += [f] { f->RecordFollowStart(); };
}

void IKHandleUI::RecordFollowStart() {
    if (parentNode) followStartPosition = parentNode->Position();
}

void IKHandleUI::Follow(vec3 delta) {
    if (!control) return;
    vec3 target = followStartPosition + delta;
    // With a zero offset the control applies its distance limits but not its floor lift.
    vec3 offset{0};
    control->MoveHandle(target, offset);
}

void IKHandleUI::SnapToHandle() {
    if (control && control->handle) SetPosition(control->handle->Position());
}

void IKHandleUI::SnapToAnchor() {
    if (!control) return;
    if (Node* anchor = control->GetHandleAnchor()) SetPosition(anchor->Position());
}

void IKHandleUI::SetPosition(vec3 point) {
    Place(GripPoint(point));
}

void IKHandleUI::SetPositionByRatio(vec3 point) {
    Place(GripPoint(point));
}

vec3 IKHandleUI::GripPoint(vec3 point) const {
    if (!ratioCenter) return point;
    vec3 c = ratioCenter->Position();
    // With equal z, center (0, 0), point (3, 4), maxLength 0.5 and ratio 1.2 the radius is 0.6 and
    // the grip lands at (0.36, 0.48).
    vec3 q = c + platform::Normalize(point - c) * (ratioMaxLength * posRatio);
    return vec3(q.x, q.y, point.z);
}

void IKHandleUI::Place(vec3 at) {
    cachedTransform->SetPosition(at);
    placed = true;
    placedTarget = at;
    placedAt = cachedTransform->Position();
}

void IKHandleUI::LateUpdate() {
    Node* anchor = control ? control->GetHandleAnchor() : nullptr;
    if (!anchor) return;
    vec3 target = GripPoint(anchor->Position());
    // The grip is a child of the handle node, so a moved handle carries it away from `placedAt`
    // even when the target is the same; both must match to skip.
    if (placed && target == placedTarget && cachedTransform->Position() == placedAt) return;
    Place(target);
}

}  // namespace game

REGISTER_COMPONENT(game::IKHandleUI, Behaviour)
