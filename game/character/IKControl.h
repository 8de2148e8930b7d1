// Ties one bone of a character's model to a handle node that the player drags through the control's grip
// (IKHandleUI). The chain solver on the same node bends the bone's chain toward the handle; the control
// decides where the handle may go (a ring of planar distances about an anchor, never into the floor),
// turns the solver's pole so elbows and knees bend to one side of the picture plane, and switches look
// components off and on while grips are held. A control marked `root` collects the controls below it,
// whose handles then follow its own when it is dragged.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "game/character/LimbPlacement.h"
#include "platform/core/Math.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Layers.h"

namespace platform {
class FabrikSolver;
class LookAt;
class Node;
}  // namespace platform

namespace game {

class IKHandleUI;

class IKControl : public platform::Behaviour {
public:
    /// Before the chain solvers (100), whose poles it places, and the grips (200).
    static constexpr int executionOrder = 0;

    /// Bones found by name, shared by every retarget of one transplant.
    using BoneCache = std::unordered_map<std::string, platform::Node*>;

    /// A ray for the shared floor test (LimbPlacement.h).
    using FloorRay = game::FloorRay;

    template <class V>
    void Fields(V& v) {
        v("use", use);
        v("root", root);
        v("children", children);
        v("fixLookIkControlList", fixLookIkControlList);
        v("stopIkLookInMove", stopIkLookInMove);
        v("ikLookPoint", ikLookPoint);
        v("center", center);
        v("centerOffset", centerOffset);
        v("handle", handle);
        v("handlePoint", handlePoint);
        v("minLength", minLength);
        v("maxLength", maxLength);
        v("uiPosRatio", uiPosRatio);
        v("AdditionalPoleAngle", AdditionalPoleAngle);
        // State, copied with the rest when a control is copied onto another bone.
        v("cachedTransform", cachedTransform);
        v("ikSolver", ikSolver);
        v("ikLook", ikLook);
        v("startPosition", startPosition);
        v("handleStartPosition", handleStartPosition);
        v("anchorPosition", anchorPosition);
        v("startAngles", startAngles);
        v("handleUI", handleUI);
        v("centerToNode", centerToNode);
        v("nodeAngle", nodeAngle);
        v("poleRotation", poleRotation);
        v("poleOffset", poleOffset);
    }
    template <class M>
    void Methods(M& m) {
        m("Init", &IKControl::Init);
        m("StopLook", &IKControl::StopLook);
        m("ResumeLook", &IKControl::ResumeLook);
    }

    // ---- Authored settings ----
    /// False: Init does nothing and the grip ignores presses.
    bool use = true;
    /// True: `children` is collected when the control is created.
    bool root = false;
    /// A root control's every IKControl on an active node of its subtree, itself first, depth first;
    /// for other controls, as authored.
    std::vector<IKControl*> children;
    /// Controls whose look component is off while this grip is held and re-aimed when it is released.
    std::vector<IKControl*> fixLookIkControlList;
    /// True: this control's own look component is off while its grip is held.
    bool stopIkLookInMove = false;
    /// Where this control's look component aims after its grip is released.
    platform::Node* ikLookPoint = nullptr;
    /// The node distances are measured from and the pole turns about; may be none.
    platform::Node* center = nullptr;
    /// Added to the center's world position to give the anchor.
    platform::vec3 centerOffset{0};
    /// The handle node: the solver's target, moved by dragging.
    platform::Node* handle = nullptr;
    /// Where the grip is drawn (the limb's end bone); none: the control's own node.
    platform::Node* handlePoint = nullptr;
    /// Smallest and largest planar (x, y) distance from the anchor to the handle, world units.
    float minLength = 0;
    float maxLength = 0.5f;
    /// Not exactly 1 (with a center): the grip is drawn at maxLength × uiPosRatio from the center.
    float uiPosRatio = 1;
    /// Degrees added to the center-to-node direction to place the pole (positive turns +x toward +y).
    float AdditionalPoleAngle = 90;

    // ---- State ----
    platform::Node* cachedTransform = nullptr;
    platform::FabrikSolver* ikSolver = nullptr;
    platform::LookAt* ikLook = nullptr;
    /// Own local position when created (controls with a center).
    platform::vec3 startPosition{0};
    /// The handle's local position when created; Init puts it back there.
    platform::vec3 handleStartPosition{0};
    /// Anchor of the distance limits: center + centerOffset as of the last MoveHandle, or (without a
    /// center) the own world position when created.
    platform::vec3 anchorPosition{0};
    /// Own local Euler angles when created (controls without a center), z in (-180, 180].
    platform::vec3 startAngles{0};
    /// The first grip on the handle node or below it, found when created.
    IKHandleUI* handleUI = nullptr;
    // Intermediate values of the last pole placement.
    platform::vec3 centerToNode{0};
    float nodeAngle = 0;
    platform::quat poleRotation = platform::kQuatIdentity;
    platform::vec3 poleOffset{0};

    // ---- Shared by every control ----
    /// Mask of the layer "Ground"; set by the first control with a center created while it is empty.
    static inline platform::LayerMask floorMask = 0;
    static FloorRay floorRay;
    /// Result of the last floor test.
    static platform::RaycastHit floorHit;

    // ---- Operations ----
    /// Back to the start pose: the handle to its start position, and the bone to its start angles
    /// (without a center) or its start position with the chain solved (with one). Nothing when !use.
    void Init();
    /// Sets the solver's enabled flag; nothing without a solver.
    void SetSolverEnabled(bool enabled);
    /// Activates or deactivates the grip's node; nothing without a grip.
    void SetHandleVisible(bool visible);
    /// Clamps `target` to the distance ring about the anchor (planar; z stays the handle's), lifts it off
    /// the floor when `offset` is not zero (adding the lift to `offset`), and puts the handle there.
    void MoveHandle(platform::vec3& target, platform::vec3& offset);
    /// `handlePoint` when set, else the own node.
    platform::Node* GetHandleAnchor() const;
    /// The solver's pole node; none without a solver.
    platform::Node* GetPole() const;
    /// Re-points `center`, `handle`, `handlePoint` and `ikLookPoint` at the bones of the same names.
    void RetargetBones(const std::vector<platform::Node*>& bones, BoneCache& cache);
    /// Re-points one reference at the first bone with its node's name (through `cache`); a name no bone
    /// carries leaves it as it is (and is not cached).
    static void RetargetBones(platform::Node*& reference, const std::vector<platform::Node*>& bones,
                              BoneCache& cache);
    /// Wires the grip's callbacks: followers, look fixes, own look switching.
    void UpdateChildren();
    void StopLook();
    void ResumeLook();
    /// Lifts the handle to 0.15 above a floor it sank into, then re-places the grip and re-solves.
    void KeepHandleAboveFloor();
    /// Puts the pole in the plane of the center, turned AdditionalPoleAngle from the center-to-node line.
    void UpdatePole();
    /// After every frame: the floor test while the handle is not where the last one left it, and the
    /// pole placement while the center, the node or the pole is not where the last one left them. The
    /// floor is taken to hold still: ground that moves under a resting handle lifts it at its next move.
    void LateUpdate() override;
    /// The floor test at `point`: true, with `point` moved to 0.15 above the floor, on a hit.
    bool LiftAboveFloor(platform::vec3& point);

    void OnCreate() override;
    void Start() override;

private:
    // run-time state, not read from content: where the last floor test left the handle, and what the
    // last pole placement started from and where it put the pole
    bool floorTested = false;
    platform::vec3 floorTestedAt{0};
    bool polePlaced = false;
    const platform::Node* placedPole = nullptr;
    platform::vec3 placedPivot{0};
    platform::vec3 placedFrom{0};
    float placedAngle = 0;
    platform::vec3 placedPoleAt{0};
};

}  // namespace game
