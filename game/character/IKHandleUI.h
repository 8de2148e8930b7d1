// The on-screen grip the player drags to pose one limb: a world-space UI element, a direct child of its
// control's handle node. While held, every frame it turns the pointer into a point on the posing plane,
// has its IKControl move the handle there (limits and floor lift included) and reports the displacement
// so that follower grips move along. After every frame it sits where the limb actually is.
//
// The pointer is converted with the camera that draws the live stage, looked up at each conversion (a
// stage change brings its own camera rig), not with a camera taken once.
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
class Node;
}  // namespace platform

namespace game {

class IKControl;

class IKHandleUI : public platform::Behaviour,
                   public platform::PointerPressedHandler,
                   public platform::PointerReleasedHandler {
public:
    /// After the chain solvers, so a grip shows where its limb ends this frame.
    static constexpr int executionOrder = 200;

    template <class V>
    void Fields(V& v) {
        v("onPress", onPress);
        v("onRelease", onRelease);
        v("onDrag", onDrag);
        v("onDragDelta", onDragDelta);
        v("cachedTransform", cachedTransform);
        v("grabOffset", grabOffset);
        v("control", control);
        v("parentNode", parentNode);
        v("ratioCenter", ratioCenter);
        v("posRatio", posRatio);
        v("ratioMaxLength", ratioMaxLength);
        v("pressPosition", pressPosition);
        v("pointerWorldPosition", pointerWorldPosition);
        v("followStartPosition", followStartPosition);
    }

    /// Raised when a press on the grip is accepted (multicast, in subscription order).
    platform::Action<> onPress;
    /// Raised on every release (multicast).
    platform::Action<> onRelease;
    /// Raised after every drag step.
    platform::Action<> onDrag;
    /// Raised after every drag step with the handle's clamped displacement since the press (multicast).
    platform::Action<platform::vec3> onDragDelta;

    platform::Node* cachedTransform = nullptr;
    /// Handle position minus the pointer's world point at the press; grows by floor lifts while dragged.
    platform::vec3 grabOffset{0};
    /// The control this grip drives (set by Bind).
    IKControl* control = nullptr;
    /// The grip node's parent: the control's handle node.
    platform::Node* parentNode = nullptr;
    /// Set by Bind when the control draws its grip on a fixed radius about this node.
    platform::Node* ratioCenter = nullptr;
    float posRatio = 0;
    float ratioMaxLength = 0;
    /// The grip's own world position at the press.
    platform::vec3 pressPosition{0};
    /// The pointer's latest point on the posing plane.
    platform::vec3 pointerWorldPosition{0};
    /// As a follower: the handle node's world position when the leader was last pressed or released.
    platform::vec3 followStartPosition{0};
    /// Holds the running DragRoutine.
    platform::RoutineHandle dragRoutine;

    /// Raised after every release of any grip, after that grip's own onRelease. The play screen hooks it
    /// to show its start button on the first release.
    static inline platform::Action<> onAnyRelease;
    /// Raised at every accepted press of any grip, before that grip's own onPress (the pose is still the
    /// one before the drag). The play screen hooks it for its pose undo.
    static inline platform::Action<> onAnyPress;

    void OnPointerPressed(const platform::PointerEventData& eventData) override;
    void OnPointerReleased(const platform::PointerEventData& eventData) override;

    /// Drives `control` from now on and puts the grip at its handle.
    void Bind(IKControl& control);
    /// Makes `follower`'s handle move along with this grip's drags.
    void AddFollower(IKHandleUI& follower);
    /// Puts the grip at the control's handle.
    void SnapToHandle();
    /// Puts the grip at the control's handle anchor (where the limb ends).
    void SnapToAnchor();
    /// As a follower: remembers where the handle node is now.
    void RecordFollowStart();
    /// As a follower: moves the handle to its recorded start plus `delta`, within its own limits.
    void Follow(platform::vec3 delta);
    /// One drag step: the pointer's point plus the grab offset, through the control's limits.
    void MoveHandle();
    /// Puts the grip at `point` (on the ratio radius when the control asks for one).
    void SetPosition(platform::vec3 point);
    void SetPositionByRatio(platform::vec3 point);
    /// Pointer pixels, with z the distance from the camera to the plane z = 0.
    platform::vec3 GetPointerScreenPoint() const;
    /// The camera that draws the live stage (the active main camera of this grip's scene); null if none.
    platform::Camera* PointerCamera() const;

    void OnCreate() override;
    /// SnapToAnchor, unless the grip is still where the last placement put it for the same point.
    void LateUpdate() override;

private:
    platform::Routine DragRoutine();
    // The pointer's point on the plane z = 0; false (and no change) without a camera.
    bool PointerWorldPoint(platform::vec3& out) const;
    // Where SetPosition(point) puts the grip, and putting it there.
    platform::vec3 GripPoint(platform::vec3 point) const;
    void Place(platform::vec3 at);

    // run-time state, not read from content: the last placement asked for and where it left the grip
    bool placed = false;
    platform::vec3 placedTarget{0};
    platform::vec3 placedAt{0};
};

}  // namespace game
