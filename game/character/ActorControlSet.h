// One of the first-generation actor's seven control sets: an authored record (not a component) tying
// a bone to the handle node its chain solver reaches for. The set keeps the handle within a ring of
// planar distances about its anchor, above the floor, and turns the solver's pole; a set marked `Self`
// poses its bone by rotation and records its start angles instead of its start position.
#pragma once

#include "game/character/LimbPlacement.h"
#include "platform/core/Math.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Layers.h"

namespace platform {
class FabrikSolver;
class LookAt;
class Node;
class Scene;
}  // namespace platform

namespace game {

class ActorControlSet {
public:
    template <class V>
    void Fields(V& v) {
        v("PartIK", PartIK);
        v("PartIKLook", PartIKLook);
        v("Use", Use);
        v("Self", Self);
        v("Part", Part);
        v("Center", Center);
        v("HandlePoint", HandlePoint);
        v("MinLength", MinLength);
        v("MaxLength", MaxLength);
        v("Ratio", Ratio);
        v("AdditionalPoleAngle", AdditionalPoleAngle);
        v("Handle", Handle);
        v("initPartPos", initPartPos);
        v("initHandlePos", initHandlePos);
        v("centerPos", centerPos);
        v("initAngle", initAngle);
        v("curAngle", curAngle);
        v("toPart", toPart);
        v("PartAngle", PartAngle);
        v("poleAngle", poleAngle);
        v("poleLocalPos", poleLocalPos);
    }

    /// Angle limits in degrees.
    static constexpr float minAngle = -60;
    static constexpr float maxAngle = 80;

    /// The chain solver and look component on Part (found by Init).
    platform::FabrikSolver* PartIK = nullptr;
    platform::LookAt* PartIKLook = nullptr;
    /// False: the set's grip ignores presses.
    bool Use = true;
    /// True: Init records Part's rotation instead of its position.
    bool Self = false;
    /// The bone the set drives.
    platform::Node* Part = nullptr;
    /// Anchor of the distance limits and pivot of the pole; may be none.
    platform::Node* Center = nullptr;
    /// Authored; nothing uses it.
    platform::Node* HandlePoint = nullptr;
    /// Planar distance limits of the handle from centerPos, world units.
    float MinLength = 0;
    float MaxLength = 0.5f;
    /// Not exactly 1: the grip is drawn at MaxLength × Ratio from centerPos.
    float Ratio = 1;
    /// As an IK control's: degrees from the center-to-part direction to the pole.
    float AdditionalPoleAngle = 90;
    /// The handle node (the solver's target).
    platform::Node* Handle = nullptr;

    // run-time state, copied with the record
    platform::vec3 initPartPos{0};
    platform::vec3 initHandlePos{0};
    /// The anchor: Center's world position as of the last Move, or (without a Center) the handle's at Init.
    platform::vec3 centerPos{0};
    /// Part's local Euler angles at Init (Self sets), z in (-180, 180].
    platform::vec3 initAngle{0};
    platform::vec3 curAngle{0};
    // Intermediate values of the last pole placement.
    platform::vec3 toPart{0};
    float PartAngle = 0;
    platform::quat poleAngle = platform::kQuatIdentity;
    platform::vec3 poleLocalPos{0};

    // Shared by every set: the floor test's mask (the layer "Ground", set by the first Init), ray and hit.
    static inline platform::LayerMask groundMask = 0;
    static inline FloorRay ray;
    static inline platform::RaycastHit hitInfo;

    /// Records the start state and finds Part's solver and look component.
    void Init();
    /// After-frame work: keeps the handle above the floor (re-solving on a lift) and places the pole.
    /// Nothing without a solver.
    void LateStep(platform::Scene& scene);
    /// Moves the handle by a world displacement within the distance ring; returns where the grip goes
    /// (the handle, or the point at MaxLength × Ratio when Ratio is not 1).
    platform::vec3 Move(platform::vec3 displacement);
};

}  // namespace game
