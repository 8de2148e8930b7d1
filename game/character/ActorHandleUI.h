// A grip of the first-generation actor: a UI element on a screen-space canvas laid out like the common
// overlay (a direct child of the canvas, centre anchors, so its anchored position is in the overlay's
// canvas coordinates). Pressed, it drags its bound control set every frame: the pointer's canvas
// movement is turned into a world displacement on the plane z = 0 through the main camera, the set moves
// its handle within its limits, and the grip is put where the set says. Nothing moves until the grip is
// given its set (ActorHandleUISet::Bind).
#pragma once

#include "platform/core/Action.h"
#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Routine.h"
#include "platform/ui/PointerPressedHandler.h"
#include "platform/ui/PointerReleasedHandler.h"

namespace platform {
class Camera;
class RectTransform;
}  // namespace platform

namespace game {

class ActorControlSet;

class ActorHandleUI : public platform::Behaviour,
                      public platform::PointerPressedHandler,
                      public platform::PointerReleasedHandler {
public:
    template <class V>
    void Fields(V& v) {
        v("onPress", onPress);
        v("onRelease", onRelease);
        v("onDrag", onDrag);
        v("onDragDelta", onDragDelta);
        v("grabOffset", grabOffset);
        v("pressCanvasPosition", pressCanvasPosition);
        v("pressHandlePosition", pressHandlePosition);
    }

    platform::Action<> onPress;
    platform::Action<> onRelease;
    platform::Action<> onDrag;
    /// After every drag step: the grip's canvas displacement and the handle's world displacement since the press.
    platform::Action<platform::vec2, platform::vec3> onDragDelta;

    // run-time state
    platform::RectTransform* rectTrans = nullptr;
    /// The bound set (a record inside the actor); none until Bind.
    ActorControlSet* controlSet = nullptr;
    /// Pointer canvas position minus the grip's, at the press.
    platform::vec2 grabOffset{0};
    platform::vec2 pressCanvasPosition{0};
    platform::vec3 pressHandlePosition{0};
    platform::RoutineHandle dragRoutine;

    /// Drives `set` from now on and puts the grip where the set draws it (a zero move: the handle kept
    /// within its limits, the grip on the Ratio radius when the set has one).
    void Bind(ActorControlSet& set);
    /// The grip's position in canvas coordinates.
    platform::vec2 CanvasPosition() const;
    void SetCanvasPosition(platform::vec2 position);
    /// The pointer's position in canvas coordinates.
    static platform::vec2 PointerCanvasPosition();
    /// One drag step (see the file comment).
    void DragStep();
    /// The camera the stage is seen through, looked up at each use (a scene change brings its own).
    platform::Camera* MainCamera() const;

    void OnCreate() override;
    void OnPointerPressed(const platform::PointerEventData& eventData) override;
    void OnPointerReleased(const platform::PointerEventData& eventData) override;

private:
    platform::Routine DragRoutine();
    // The world point on the plane z = 0 under a canvas position.
    platform::vec3 CanvasToWorld(platform::Camera& camera, platform::vec2 canvasPosition) const;
};

}  // namespace game
