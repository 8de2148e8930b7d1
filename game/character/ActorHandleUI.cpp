/*
 * Turns pointer drags on a canvas grip into moves of the bound control set. A press records the
 * starting positions and starts a routine that runs DragStep each frame until the release stops
 * it. Each step passes a world displacement to the set's Move and projects the returned point back
 * onto the canvas, so the set's limits decide where the grip ends up.
 */
#include "game/character/ActorHandleUI.h"

#include "game/character/ActorControlSet.h"
#include "platform/app/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"
#include "standard/ui/CommonUI.h"
#include "standard/util/BehaviourExtensions.h"

namespace game {

using platform::vec2;
using platform::vec3;

void ActorHandleUI::OnCreate() {
    rectTrans = GetComponent<platform::RectTransform>();
}

platform::Camera* ActorHandleUI::MainCamera() const {
    return platform::Camera::Main(GetScene());
}

vec2 ActorHandleUI::CanvasPosition() const {
    return rectTrans ? rectTrans->AnchoredPosition() : vec2(0);
}

void ActorHandleUI::SetCanvasPosition(vec2 position) {
    if (rectTrans) rectTrans->SetAnchoredPosition(position);
}

vec2 ActorHandleUI::PointerCanvasPosition() {
    return standard::CommonUI::GetCanvasPosByScreenPos(vec3(platform::Input::MousePosition(), 0));
}

vec3 ActorHandleUI::CanvasToWorld(platform::Camera& camera, vec2 canvasPosition) const {
    vec3 screen = standard::CommonUI::GetScreenPosByCanvasPos(canvasPosition);
    // The screen point's z is its depth from the camera: a camera at z = -10 gives 10, which
    // reaches the plane z = 0 when it looks along +z.
    screen.z = -camera.GetNode().Position().z;
    return camera.ScreenToWorldPoint(screen);
}

void ActorHandleUI::Bind(ActorControlSet& set) {
    // The set is not owned, so its actor must outlive this binding. It is bound even when the grip
    // cannot be placed yet.
    controlSet = &set;
    platform::Camera* camera = MainCamera();
    // Where the set draws its grip: at its handle, or on its Ratio radius.
    if (camera && set.Handle && standard::CommonUI::Instance)
        SetCanvasPosition(standard::CommonUI::GetCanvasPosByScreenPos(camera->WorldToScreenPoint(set.Move(vec3(0)))));
}

void ActorHandleUI::OnPointerPressed(const platform::PointerEventData&) {
    if (!controlSet || !controlSet->Use || !standard::CommonUI::Instance) return;
    pressCanvasPosition = CanvasPosition();
    pressHandlePosition = controlSet->Handle ? controlSet->Handle->Position() : vec3(0);
    onPress();
    // Keeps the grip from jumping to the pointer. With the grip at (100, 50) and the pointer at
    // (110, 45) the offset is (10, -5); a pointer later at (130, 45) then asks for (120, 50).
    grabOffset = PointerCanvasPosition() - pressCanvasPosition;
    standard::BehaviourExtensions::RestartRoutine(*this, dragRoutine, DragRoutine());
}

void ActorHandleUI::OnPointerReleased(const platform::PointerEventData&) {
    standard::BehaviourExtensions::SafeStopRoutine(*this, dragRoutine);
    // Raised on each release, even when the press was ignored because Use is false.
    onRelease();
}

platform::Routine ActorHandleUI::DragRoutine() {
    while (true) {
        DragStep();
        co_await platform::NextFrame{};
    }
}

void ActorHandleUI::DragStep() {
    platform::Camera* camera = MainCamera();
    if (!controlSet || !camera || !standard::CommonUI::Instance) return;
    // This is where the last step's limits left the grip, so the displacement runs from there to
    // the pointer and no overshoot builds up.
    vec2 previous = CanvasPosition();
    vec2 pointer = PointerCanvasPosition() - grabOffset;
    SetCanvasPosition(previous + (pointer - previous));
    vec3 displacement = CanvasToWorld(*camera, pointer) - CanvasToWorld(*camera, previous);
    displacement.z = 0;
    vec3 gripWorld = controlSet->Move(displacement);
    SetCanvasPosition(standard::CommonUI::GetCanvasPosByScreenPos(camera->WorldToScreenPoint(gripWorld)));
    vec3 handleNow = controlSet->Handle ? controlSet->Handle->Position() : vec3(0);
    // Both values are totals since the press, taken after the limits were applied.
    onDragDelta(CanvasPosition() - pressCanvasPosition, handleNow - pressHandlePosition);
    onDrag();
}

}  // namespace game

REGISTER_COMPONENT(game::ActorHandleUI, Behaviour)
