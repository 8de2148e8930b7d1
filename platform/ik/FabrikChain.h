// The chain solver's math on plain world points, apart from any node: the reference pose folded to the
// goal's distance, forward-and-backward reaching passes, then the turn toward a pole. FabrikSolver feeds
// it the chain's joints and writes the result back as rotations; a benchmark can run it on its own.
#pragma once

#include <cassert>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class FabrikChain {
public:
    /// Bones in the chain (it then has bones + 1 points); sizes the scratch, so call it when the chain
    /// changes, never per solve.
    void Resize(int bones);
    /// Bones in the chain; 0 when it has fewer than two points.
    int BoneCount() const { return joints.empty() ? 0 : int(joints.size()) - 1; }
    /// World position of point i (0: the root, BoneCount(): the end). Set every point before Solve; read
    /// the solved pose from them after.
    vec3& Point(int i) {
        assert(i >= 0 && i < int(joints.size()) && "FabrikChain::Point: 0..BoneCount(), after Resize");
        return joints[std::size_t(i)].position;
    }
    vec3 Point(int i) const { return const_cast<FabrikChain*>(this)->Point(i); }

    /// Moves every point after the root so the end reaches `goal` (finite), bones keeping the lengths
    /// they have in the points as set; inner points bend toward `pole` when it is given. At most
    /// `iterations` reaching passes, stopping once the end is within `tolerance` (world units; <= 0 or
    /// NaN: none). Returns the passes used (0 when the start was close enough or the goal out of reach).
    int Solve(vec3 goal, const vec3* pole, int iterations, float tolerance);

    /// The pose Solve gives a two-bone chain (root, elbow, end), built directly: the elbow by the law
    /// of cosines in the plane of the goal and the bend side, the end on the goal (straight toward it
    /// when out of reach). Agrees with Solve to float rounding; false, with nothing moved, where it needs
    /// Solve's own steps (a bone of no length, a pose folded flat, a goal closer to the root than the
    /// bones' difference).
    static bool SolveTwoBones(vec3 root, vec3& elbow, vec3& end, vec3 goal, const vec3* pole);

private:
    struct Joint {
        vec3 position{0};
        vec3 startDirection{0};             // direction to the next point at the start of a solve
        float length = 0;                   // length of the bone to the next point
        vec3 bendAxis{0};                   // bend at this point, in the frame of the bone before it
        float bendAngle = 0;                // radians
        quat bendRotation = kQuatIdentity;  // the same bend as a rotation
    };

    float MeasureBones();
    int Reach(vec3 goal, int iterations, float tolerance);
    bool BendStraightChain(const vec3* polePosition, float totalLength);  // true: it moved points
    void FoldToReach(vec3 goal, float tolerance, bool asMeasured);
    void SwingOnto(vec3 goal);
    void ApplyPole(vec3 polePosition);

    std::vector<Joint> joints;  // root first, end last
};

}  // namespace platform
