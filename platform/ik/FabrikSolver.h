// Chain solver: bends the chain of bones that ends at its node so that the end reaches `target`, bending
// toward `pole`. Joint positions start from the reference pose folded to the target's distance and are
// finished by forward-and-backward reaching passes; the result is written as bone rotations, top down,
// so everything below a bone follows it.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"

namespace platform {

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

    /// Solves at once, whether or not the solver is enabled.
    void SolveNow();
    /// Takes the chain's current local rotations as its reference pose. Runs when the solver is created
    /// and whenever the chain's nodes or `chainLength` have changed since.
    void CaptureReferencePose();
    /// Reaching passes used by the last solve (0 when it was already within `delta` or out of reach).
    int LastIterations() const { return lastIterations; }
    /// Bones in the chain as last captured (`chainLength` cut to the ancestors; 0 when nothing solves).
    int BoneCount() const { return int(joints.size()) - 1; }

    void OnCreate() override;
    void LateUpdate() override;
    void OnValidate() override;

private:
    struct Joint {
        Node* node = nullptr;
        quat referenceRotation = kQuatIdentity;  // local, relative to the parent
        vec3 position{0};                        // world, scratch of the current solve
        vec3 startDirection{0};                  // world direction to the next joint at the start of a solve
        float length = 0;                        // world length of the bone to the next joint
        vec3 bendAxis{0};                        // bend at this joint, in the frame of the bone before it
        float bendAngle = 0;                     // radians
        quat bendRotation = kQuatIdentity;       // the same bend as a rotation
    };

    bool ChainIntact() const;
    void SnapBack();
    float ReadPose();
    void Reach(vec3 goal, float tolerance);
    void BendStraightChain(const vec3* polePosition, float totalLength);
    void FoldToReach(vec3 goal, float tolerance);
    void SwingOnto(vec3 goal);
    void ApplyPole(vec3 polePosition);
    void WriteRotations();
    void KeepEndRotation();

    std::vector<Joint> joints;  // root first, this node last; sized when captured, never per solve
    int lastIterations = 0;
};

}  // namespace platform
