// Chain solver: bends the chain of bones that ends at its node so that the end reaches `target`, bending
// toward `pole`. Joint positions start from the reference pose folded to the target's distance and are
// finished by forward-and-backward reaching passes; the result is written as bone rotations, top down,
// so everything below a bone follows it.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/ik/FabrikChain.h"
#include "platform/scene/Behaviour.h"

namespace platform {

class LookAt;
class Node;

class FabrikSolver : public Behaviour {
public:
    /// After the components that place its target and pole (IK controls run at the default 0).
    static constexpr int executionOrder = 100;

    template <class V>
    void Fields(V& v) {
        v("chainLength", chainLength);
        v("target", target);
        v("pole", pole);
        v("iterations", iterations);
        v("delta", delta);
        v("snapBackStrength", snapBackStrength);
        v("holdEndTurn", holdEndTurn);
    }
    template <class M>
    void Methods(M& m) {
        m("SolveNow", &FabrikSolver::SolveNow);
    }

    /// Bones from this node up the parent chain (this node is the end of the last one); at least 1.
    /// A chain longer than the node's ancestors is cut to them.
    int chainLength = 2;
    /// Where the end of the chain should go; none: nothing is solved.
    Node* target = nullptr;
    /// The inner joints bend toward this node; none: they keep the bend of the starting pose.
    Node* pole = nullptr;
    /// Most reaching passes per solve; 0 still stretches toward far targets and applies the pole.
    int iterations = 10;
    /// World distance from end to target at which a solve stops early.
    float delta = 0.001f;
    /// 0..1: how far each solve first turns the chain back to its reference pose (1: all the way, so
    /// every solve starts from the same pose and nothing piles up from frame to frame).
    float snapBackStrength = 1.0f;
    /// True: the end bone keeps the turn it has in the reference pose relative to the chain's root's
    /// parent (a foot stays level under the hips however the knee bends); false: relative to the bone
    /// above it.
    bool holdEndTurn = false;

    /// Solves at once, whether or not the solver is enabled.
    void SolveNow();
    /// The same solve with a two-bone chain taken through the general fold and reaching passes in
    /// place of its direct construction (the two agree to float rounding); for comparison.
    void SolveNowGeneral();
    /// Takes the chain's current local rotations as its reference pose. Runs when the solver is created
    /// and whenever the chain's nodes or `chainLength` have changed since.
    void CaptureReferencePose();
    /// Reaching passes used by the last solve (0 when it was already within `delta` or out of reach).
    int LastIterations() const { return lastIterations; }
    /// Bones in the chain as last captured (`chainLength` cut to the ancestors; 0 when nothing solves).
    int BoneCount() const { return int(joints.size()) - 1; }

    void OnCreate() override;
    /// Solves again only when the chain may have left the pose the last solve gave: its target or pole
    /// moved, the root's parent moved, a joint's local placement changed, or a setting did. With a
    /// partial snap-back, which starts from the last result, every frame solves.
    void LateUpdate() override;
    void OnValidate() override;

private:
    // A world transform as the nodes form it, less the matrix row that is always (0, 0, 0, 1).
    struct Frame {
        mat3 linear{1};
        vec3 origin{0};
    };
    struct Joint {
        Node* node = nullptr;
        quat referenceRotation = kQuatIdentity;  // local, relative to the parent
        quat referenceHeld = kQuatIdentity;      // the same as a node holds it once set (normalised)
        // Scratch of the current solve: the node's local transform as read at its start, and the local
        // rotation the solve has for it.
        vec3 localPosition{0};
        vec3 localScale{1};
        quat rotation = kQuatIdentity;        // as the node holds it once written
        quat toWrite = kQuatIdentity;         // what is handed to the node (which normalises it) to get there
        bool changed = false;                 // toWrite is to be written
        Frame world;                          // with `rotation`; kept for every joint but the end
        quat solvedRotation = kQuatIdentity;  // the node's local rotation as the last solve left it
    };

    bool Solve(bool direct);
    void RememberSolve();
    bool PoseStillSolved() const;
    const LookAt* EndLook() const;
    bool ChainIntact() const;
    void ReadChain();
    bool SolveTwoBones(vec3 goal, const vec3* polePosition);
    void SnapBack();
    void Compose(std::size_t i, vec3 position);
    const Frame& ParentFrame(std::size_t i) const;
    vec3 JointPosition(std::size_t i) const;
    void SolveRotations();
    void SolveRotationsFromRootParent();
    vec3 BoneInRootParent(std::size_t i) const;  // joint i + 1 less joint i, in the root parent's space
    void PlacePointsFromRootParent();
    void WriteChanged();
    void KeepEndRotation();

    std::vector<Joint> joints;  // root first, this node last; sized when captured, never per solve
    FabrikChain chain;          // the joints' world positions while solving; sized with `joints`
    Frame rootParent;           // world transform of the root's parent (identity without one)
    bool rootHasParent = false;
    int lastIterations = 0;

    // What the last full solve started from; while all of it holds the chain is still in its pose.
    bool solvedPose = false;
    const Node* solvedTarget = nullptr;
    const Node* solvedPole = nullptr;
    const Node* solvedRootParent = nullptr;
    unsigned solvedRootParentVersion = 0;
    vec3 solvedTargetAt{0};
    vec3 solvedPoleAt{0};
    int solvedIterations = 0;
    float solvedDelta = 0;
    bool solvedHoldEndTurn = false;
};

}  // namespace platform
