// The posable character of a stage. While posed, its body is kinematic, its IK controls bend the limbs
// toward their handles and the grips are shown; StartPlay hands it to physics (grips hidden, controls
// and solvers off, body dynamic) and lets its contact detector report what it touches. On its first
// frame it transplants its origin rig (ActorComponents) onto the model it holds.
//
// Authored structure: the actor node carries this and a Rigidbody; its first child holds the model (the
// model root is that child's first child); a node below carries ActorComponents; a direct child named
// "Handles" holds one handle node per control, each with its grip as a direct child.
#pragma once

#include <vector>

#include "game/character/BodyPart.h"
#include "game/character/ContactTracking.h"
#include "platform/core/Action.h"
#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Routine.h"

namespace platform {
class FabrikSolver;
class LookAt;
class Node;
class Rigidbody;
class TargetFollower;
}  // namespace platform
namespace standard {
class CollisionDetector;
}

namespace game {

class ActorComponents;
class IKControl;

class ActorNew : public platform::Behaviour {
public:
    /// Seconds without a report after which a contact ends.
    static constexpr float kContactEndSeconds = game::kContactEndSeconds;
    /// Seconds in a row without a contact, after StartPlay, that raise onNoContactTimeout.
    static constexpr float kNoContactSeconds = 3.0f;
    /// The head centre's world height above which the character counts as standing.
    static constexpr float kStandingHeight = 0.5f;
    /// Most rig passes SettlePose runs, and the bone movement (world units) below which it stops.
    static constexpr int kSettlePasses = 12;
    static constexpr float kSettledDistance = 1e-5f;

    template <class V>
    void Fields(V& v) {
        v("onPlayStarted", onPlayStarted);
        v("onContactBegin", onContactBegin);
        v("onContactEnd", onContactEnd);
        v("onNoContactTimeout", onNoContactTimeout);
        v("isStanding", isStanding);
        v("controls", controls);
        v("cachedTransform", cachedTransform);
        v("physicsBody", physicsBody);
        v("actorComponents", actorComponents);
        v("model", model);
        v("collisionDetector", collisionDetector);
        v("handlesRoot", handlesRoot);
        v("startPosition", startPosition);
        v("startRotation", startRotation);
        v("contactLostTime", contactLostTime);
        v("contactObject", contactObject);
        v("headCenter", headCenter);
    }
    template <class M>
    void Methods(M& m) {
        m("Init", &ActorNew::Init);
        m("StartPlay", &ActorNew::StartPlay);
        m("ShowHandles", &ActorNew::ShowHandles);
        m("HandleCollision", &ActorNew::HandleCollision);
    }

    // Single-subscriber slots, assigned by the owner; each is raised only when set.
    /// Raised at the end of StartPlay.
    platform::Action<> onPlayStarted;
    /// Raised when the detector reports a node other than the current contact; carries this actor and
    /// the detector's world position.
    platform::Action<ActorNew*, platform::vec3> onContactBegin;
    /// Raised when no contact was reported for kContactEndSeconds after a contact began.
    platform::Action<> onContactEnd;
    /// Raised when, after StartPlay, kNoContactSeconds pass in a row without a contact.
    platform::Action<> onNoContactTimeout;

    /// Every frame: the head centre's world y > kStandingHeight.
    bool isStanding = false;
    /// The IK controls, collected on the first frame after the transplant.
    std::vector<IKControl*> controls;
    platform::Node* cachedTransform = nullptr;
    platform::Rigidbody* physicsBody = nullptr;
    ActorComponents* actorComponents = nullptr;
    /// The model root: first child of the actor's first child.
    platform::Node* model = nullptr;
    /// The first active contact detector of the subtree after the transplant.
    standard::CollisionDetector* collisionDetector = nullptr;
    /// The direct child named "Handles".
    platform::Node* handlesRoot = nullptr;
    /// The actor node's world placement when created.
    platform::vec3 startPosition{0};
    platform::quat startRotation = platform::kQuatIdentity;
    /// Seconds since the last contact report.
    float contactLostTime = 0;
    /// The node currently in contact; none without one.
    platform::Node* contactObject = nullptr;
    /// The Head control's center node.
    platform::Node* headCenter = nullptr;
    /// Hold the running ContactEndRoutine and NoContactRoutine.
    platform::RoutineHandle contactRoutine;
    platform::RoutineHandle noContactRoutine;

    /// Back to the start placement and the posing phase: kinematic body, controls and solvers on and
    /// reset, grips shown, detector off, no contact. Running routines are left alone.
    void Init();
    /// Hands the pose to physics: grips hidden, controls and solvers off, body dynamic, detector on, the
    /// no-contact watch started; then onPlayStarted.
    void StartPlay();
    /// For a character nobody drags (the target-pose preview), after its handles were placed: controls and
    /// solvers on for kSettleFrames frames, enough for the pose to settle, then off until the next
    /// SettlePose or Init, so a pose that does not change costs no floor tests or solves per frame.
    void SettlePose();
    /// Frames of IK a settling pose gets (the poles follow the bones they are placed from a frame late).
    static constexpr int kSettleFrames = 2;
    /// Runs the posing rig's after-frame passes (hips follower, controls, chain solvers, looks) at once
    /// until no bone moves, at most kSettlePasses times. StartPlay does this first, so physics takes the
    /// pose the handles ask for however few frames passed since the last release.
    void FinishPose();
    /// SetHandlesVisible(true).
    void ShowHandles();
    void SetHandlesVisible(bool visible);
    /// The first control whose handle node's name contains the part's text (BodyPartHandleText); none
    /// when no control matches.
    IKControl* GetControl(BodyPart part) const;
    /// GetControl(part)'s handle node; none without such a control.
    platform::Node* GetHandle(BodyPart part) const;
    /// Listener of the detector's OnDetectCollision: keeps a contact alive or begins a new one. Reports
    /// of the detector's own node, or of any node of this character, are no contact.
    void HandleCollision(platform::Node* other);

    platform::Routine ContactEndRoutine();
    platform::Routine NoContactRoutine();

    void OnCreate() override;
    void Start() override;
    /// isStanding from where the head is now; every frame, and at each step the stand check judges.
    void UpdateStanding();
    void Update() override;

private:
    void SetControlsEnabled(bool enabled);

    // run-time state, not read from content
    int settleFramesLeft = 0;  // frames of a SettlePose still to run; 0: none under way
    // FinishPose's scratch: the rig's after-frame components, the model's bones and where they were
    std::vector<platform::TargetFollower*> followers;
    std::vector<platform::FabrikSolver*> solvers;
    std::vector<platform::LookAt*> looks;
    std::vector<platform::Node*> bones;
    std::vector<platform::vec3> before;
};

}  // namespace game
