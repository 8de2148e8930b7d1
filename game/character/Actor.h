// The first generation of the posable character, carried beside ActorNew: instead of a tree of IK
// controls transplanted onto a model it holds seven fixed control sets as authored records (body, head,
// neck, both hands, both feet), and its grips (ActorHandleUI) move in the UI canvas's coordinates. No
// stage uses it. When present it sets its control sets up when created, keeps their handles above the
// floor and their poles placed after every frame (the neck set has no such step), and reports what its
// contact detector touches the way ActorNew does.
//
// Authored structure: the actor node carries this (and optionally a Rigidbody); its direct child
// "Model" holds the bones the sets name; the first contact detector below it reports contacts.
#pragma once

#include <vector>

#include "game/character/ActorControlSet.h"
#include "game/character/LimbPlacement.h"
#include "platform/core/Action.h"
#include "platform/core/Math.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Layers.h"
#include "platform/time/Routine.h"

namespace platform {
class FabrikSolver;
class LookAt;
class Node;
class Rigidbody;
}  // namespace platform
namespace standard {
class CollisionDetector;
}

namespace game {

class Actor : public platform::Behaviour {
public:
    /// With the IK controls: before the chain solvers (100), whose poles its sets place.
    static constexpr int executionOrder = 0;

    template <class V>
    void Fields(V& v) {
        v("onPlayStarted", onPlayStarted);
        v("onContactBegin", onContactBegin);
        v("onContactEnd", onContactEnd);
        v("onNoContactTimeout", onNoContactTimeout);
        v("useIk", useIk);
        v("bodyControl", bodyControl);
        v("headControl", headControl);
        v("neckControl", neckControl);
        v("handLeftControl", handLeftControl);
        v("handRightControl", handRightControl);
        v("footLeftControl", footLeftControl);
        v("footRightControl", footRightControl);
        v("neck", neck);
        v("neckMinAngle", neckMinAngle);
        v("neckMaxAngle", neckMaxAngle);
        v("cachedTransform", cachedTransform);
        v("model", model);
        v("physicsBody", physicsBody);
        v("collisionDetector", collisionDetector);
        v("solvers", solvers);
        v("lookComponents", lookComponents);
        v("startPosition", startPosition);
        v("startRotation", startRotation);
        v("contactLostTime", contactLostTime);
        v("contactObject", contactObject);
    }
    template <class M>
    void Methods(M& m) {
        m("HandleCollision", &Actor::HandleCollision);
    }

    // Single-subscriber slots as ActorNew's; nothing assigns them.
    platform::Action<> onPlayStarted;
    platform::Action<Actor*, platform::vec3> onContactBegin;
    platform::Action<> onContactEnd;
    platform::Action<> onNoContactTimeout;

    /// False: every chain solver and look component below the actor is switched off when it is created,
    /// and the control sets stay idle.
    bool useIk = true;
    ActorControlSet bodyControl;
    ActorControlSet headControl;
    ActorControlSet neckControl;
    ActorControlSet handLeftControl;
    ActorControlSet handRightControl;
    ActorControlSet footLeftControl;
    ActorControlSet footRightControl;
    /// The neck bone and its angle limits, degrees.
    platform::Node* neck = nullptr;
    float neckMinAngle = -60;
    float neckMaxAngle = 80;

    // run-time state
    platform::Node* cachedTransform = nullptr;
    /// The direct child named "Model".
    platform::Node* model = nullptr;
    platform::Rigidbody* physicsBody = nullptr;
    /// The first contact detector of the subtree.
    standard::CollisionDetector* collisionDetector = nullptr;
    /// Every chain solver and look component of the subtree (inactive nodes included).
    std::vector<platform::FabrikSolver*> solvers;
    std::vector<platform::LookAt*> lookComponents;
    platform::vec3 startPosition{0};
    platform::quat startRotation = platform::kQuatIdentity;
    float contactLostTime = 0;
    platform::Node* contactObject = nullptr;
    platform::RoutineHandle contactRoutine;
    platform::RoutineHandle noContactRoutine;
    /// The actor's own floor ray, and the hit record it clears.
    FloorRay floorRay;
    platform::RaycastHit floorHit;

    /// Mask of the layer "Ground", shared by every actor; set by the first one created with useIk.
    static inline platform::LayerMask floorMask = 0;

    /// The seven sets in their order: body, head, neck, left hand, right hand, left foot, right foot.
    std::vector<ActorControlSet*> ControlSets();
    /// Listener of the detector's reports, as ActorNew's.
    void HandleCollision(platform::Node* other);

    void OnCreate() override;
    void LateUpdate() override;
};

}  // namespace game
