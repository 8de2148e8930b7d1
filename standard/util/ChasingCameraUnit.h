// A camera rig: the pivot (this node) can follow a target on chosen axes; its first child, the anchor,
// sets the camera's height and viewing angles; the camera on the anchor's first child is pulled back
// along the anchor's view by a length and shifted by an offset. Placement happens after every frame's
// updates, so changes made during a frame show at its end.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "standard/util/ChaseAxis.h"

namespace platform {
class Camera;
class Node;
}  // namespace platform

namespace standard {

class ChasingCameraUnit : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("initHeight", initHeight);
        v("initOffset", initOffset);
        v("initLength", initLength);
        v("initAngles", initAngles);
        v("chaseAxis", chaseAxis);
        v("height", height);
        v("offset", offset);
        v("length", length);
        v("angles", angles);
        v("target", target);
        v("trans", trans);
        v("anchor", anchor);
        v("cam", cam);
        v("initPos", initPos);
        v("newPos", newPos);
    }
    template <class M>
    void Methods(M& m) {
        m("Init", static_cast<void (ChasingCameraUnit::*)()>(&ChasingCameraUnit::Init));
    }

    /// Takes the pivot, anchor and camera, remembers the start position and resets to it.
    void OnCreate() override;
    /// Places the anchor and the camera, then follows the target.
    void LateUpdate() override;

    /// Back to the start position and the start settings.
    void Init();
    /// Makes `position` (world) the start position, moves there and restores the start settings.
    void Init(platform::vec3 position);
    /// The node to follow; null stops following.
    void SetTarget(platform::Node* value) { target = value; }
    platform::Node* Target() const { return target; }
    /// Moves the pivot to `position` on the chased axes, keeping its other coordinates.
    void ChaseTarget(platform::vec3 position);

    /// Anchor height above the pivot, world units.
    float Height() const { return height; }
    void SetHeight(float value) { height = value; }
    /// Camera's local offset from the anchor before the pull-back.
    platform::vec3 Offset() const { return offset; }
    void SetOffset(platform::vec3 value) { offset = value; }
    /// Pull-back along the anchor's backward axis, world units.
    float Length() const { return length; }
    void SetLength(float value) { length = value; }
    /// Anchor's local rotation, Euler degrees.
    platform::vec3 Angles() const { return angles; }
    void SetAngles(platform::vec3 value) { angles = value; }

    platform::Camera* Cam() const { return cam; }
    platform::Node* AnchorNode() const { return anchor; }
    platform::vec3 InitPos() const { return initPos; }

    float initHeight = 0;
    platform::vec3 initOffset{0};
    float initLength = 0;
    platform::vec3 initAngles{0};
    ChaseAxis chaseAxis;

private:
    float height = 0;
    platform::vec3 offset{0};
    float length = 0;
    platform::vec3 angles{0};
    platform::Node* target = nullptr;
    platform::Node* trans = nullptr;
    platform::Node* anchor = nullptr;
    platform::Camera* cam = nullptr;
    platform::vec3 initPos{0};
    platform::vec3 newPos{0};
};

}  // namespace standard
