#include "platform/ik/FabrikSolver.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/ik/LookAt.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"

namespace platform {

namespace {

bool IsFinite(vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Below this determinant a parent's scale has collapsed an axis and directions cannot be brought back.
constexpr float kMinParentDeterminant = 1e-12f;

// FromToRotation(from, to) to float rounding, with its cut-offs, for vectors of any length and left
// unnormalised (the nodes normalise what they are given): two square roots where it takes four. False
// where it gives no turn (a vector too short to have a direction, or the two nearly alike).
bool TurnBetween(vec3 from, vec3 to, quat& turn) {
    constexpr float shortest2 = kNormalizeEpsilon * kNormalizeEpsilon;
    float from2 = glm::dot(from, from), to2 = glm::dot(to, to);
    if (!(from2 > shortest2 && to2 > shortest2)) return false;
    float lengths = std::sqrt(from2 * to2);
    float d = glm::dot(from, to);
    if (d >= (1 - 1e-7f) * lengths) return false;
    if (d <= (-1 + 1e-7f) * lengths) {
        turn = FromToRotationOfUnit(from / std::sqrt(from2), to / std::sqrt(to2));
        return true;
    }
    vec3 axis = glm::cross(from, to);
    turn = quat(lengths + d, axis.x, axis.y, axis.z);
    return true;
}

}  // namespace

void FabrikSolver::OnCreate() {
    CaptureReferencePose();
}

void FabrikSolver::OnValidate() {
    CaptureReferencePose();
}

void FabrikSolver::LateUpdate() {
    if (!PoseStillSolved()) SolveNow();
}

void FabrikSolver::CaptureReferencePose() {
    int wanted = std::max(chainLength, 0);
    int available = 0;
    for (Node* n = GetNode().Parent(); n && available < wanted; n = n->Parent()) ++available;
    if (chainLength < 1)
        LogWarning("FabrikSolver on " + GetNode().Path() + ": chainLength " + std::to_string(chainLength) +
                   " is less than 1; nothing is solved");
    else if (available < wanted)
        LogWarning("FabrikSolver on " + GetNode().Path() + ": chainLength " + std::to_string(chainLength) +
                   " exceeds the " + std::to_string(available) + " bones above the node; solving " +
                   std::to_string(available));

    solvedPose = false;
    joints.assign(std::size_t(available) + 1, Joint{});
    chain.Resize(available);
    Node* n = &GetNode();
    for (int i = available; i >= 0; --i, n = n->Parent()) {
        joints[i].node = n;
        joints[i].referenceRotation = n->LocalRotation();
        joints[i].referenceHeld = glm::normalize(joints[i].referenceRotation);
    }
}

bool FabrikSolver::ChainIntact() const {
    if (joints.empty()) return false;
    const Node* n = &GetNode();
    for (int i = int(joints.size()) - 1; i >= 0; --i, n = n->Parent())
        if (!n || joints[i].node != n) return false;
    int bones = BoneCount();
    // Longer than wanted, or shorter than wanted while more ancestors are there now.
    return bones <= std::max(chainLength, 0) && (bones == std::max(chainLength, 0) || n == nullptr);
}

void FabrikSolver::SolveNow() {
    if (Solve(true))
        RememberSolve();
    else
        solvedPose = false;
}

void FabrikSolver::SolveNowGeneral() {
    Solve(false);
    solvedPose = false;
}

// With full snap-back a solve reads only these (the joints' rotations it writes all over again), so
// the same values give the same pose; the rotations it left are kept to see a joint turned by another.
void FabrikSolver::RememberSolve() {
    solvedPose = snapBackStrength >= 1;  // NaN reads as a partial snap-back
    if (!solvedPose) return;
    solvedTarget = target;
    solvedPole = pole;
    solvedRootParent = joints[0].node->Parent();
    solvedRootParentVersion = solvedRootParent ? solvedRootParent->WorldVersion() : 0;
    solvedTargetAt = target->Position();
    if (pole) solvedPoleAt = pole->Position();
    solvedIterations = iterations;
    solvedDelta = delta;
    solvedHoldEndTurn = holdEndTurn;
    for (Joint& j : joints) j.solvedRotation = j.node->LocalRotation();
}

bool FabrikSolver::PoseStillSolved() const {
    if (!solvedPose || !(snapBackStrength >= 1) || target != solvedTarget || pole != solvedPole ||
        iterations != solvedIterations || !(delta == solvedDelta) || holdEndTurn != solvedHoldEndTurn ||
        !ChainIntact())
        return false;
    const Node* parent = joints[0].node->Parent();
    if (parent != solvedRootParent || (parent && parent->WorldVersion() != solvedRootParentVersion))
        return false;
    if (!(target->Position() == solvedTargetAt) || (pole && !(pole->Position() == solvedPoleAt)))
        return false;
    // An end bone with a look on it turns with the look's target, which the look follows by itself.
    bool lookTurnsEnd = EndLook() != nullptr;
    for (std::size_t i = 0; i < joints.size(); ++i) {
        const Joint& j = joints[i];
        if (!(j.node->LocalPosition() == j.localPosition) || !(j.node->LocalScale() == j.localScale))
            return false;
        if ((i + 1 < joints.size() || !lookTurnsEnd) && !(j.node->LocalRotation() == j.solvedRotation))
            return false;
    }
    return true;
}

const LookAt* FabrikSolver::EndLook() const {
    const auto* look = joints.back().node->GetComponent<LookAt>();
    return look && look->IsActiveAndEnabled() && look->target ? look : nullptr;
}

bool FabrikSolver::Solve(bool direct) {
    if (!ChainIntact()) CaptureReferencePose();
    lastIterations = 0;
    int bones = BoneCount();
    if (bones < 1 || !target) return false;
    vec3 goal = target->Position();
    if (!IsFinite(goal)) return false;

    // The chain is read once, posed and solved in plain numbers, and each changed local rotation is
    // written once at the end. The world transforms in between are formed with the nodes' own products
    // in their order, so the solve comes out as it did when it went through the nodes.
    ReadChain();
    SnapBack();
    if (pole && pole->IsChildOf(*joints[0].node)) WriteChanged();  // the pole moves with the snapped chain
    vec3 polePosition{0};
    bool hasPole = pole && IsFinite(polePosition = pole->Position());

    if (direct && bones == 2 && SolveTwoBones(goal, hasPole ? &polePosition : nullptr)) return true;
    if (bones >= 3) {
        PlacePointsFromRootParent();
    } else {
        for (std::size_t i = 0; i < joints.size(); ++i) {
            chain.Point(int(i)) = JointPosition(i);
            if (i + 1 < joints.size()) Compose(i, chain.Point(int(i)));
        }
    }
    lastIterations = chain.Solve(goal, hasPole ? &polePosition : nullptr, iterations, delta);
    // One and two bones keep the node-exact write-back their stage proofs were recorded with.
    if (bones >= 3)
        SolveRotationsFromRootParent();
    else
        SolveRotations();
    WriteChanged();
    KeepEndRotation();
    return true;
}

// The two-bone chain in closed form, and its rotations from the root parent's inverse alone: the elbow's
// parent frame is the root parent's with the root's new rotation and scale on it, so its inverse is
// that rotation undone and the scale divided out. False, with nothing written, where the chain needs the
// general steps.
bool FabrikSolver::SolveTwoBones(vec3 goal, const vec3* polePosition) {
    Joint& upper = joints[0];
    Joint& lower = joints[1];
    const mat3& parent = rootParent.linear;
    vec3 upperBone = upper.rotation * (upper.localScale * lower.localPosition);      // in the root parent
    vec3 lowerBone = lower.rotation * (lower.localScale * joints[2].localPosition);  // in the root
    vec3 root = rootHasParent ? parent * upper.localPosition + rootParent.origin : upper.localPosition;
    vec3 upperWorld = upperBone, lowerWorld = upper.rotation * (upper.localScale * lowerBone);
    if (rootHasParent) upperWorld = parent * upperWorld, lowerWorld = parent * lowerWorld;
    vec3 elbow = root + upperWorld, end = elbow + lowerWorld;
    if (!FabrikChain::SolveTwoBones(root, elbow, end, goal, polePosition)) return false;

    mat3 parentInverse{1};
    float parentDeterminant = 1;
    if (rootHasParent) {
        parentDeterminant = glm::determinant(parent);
        if (std::fabs(parentDeterminant) >= kMinParentDeterminant) parentInverse = glm::inverse(parent);
    }
    // A parent scale that collapsed an axis leaves the rotations as snapped back.
    bool turnable = std::fabs(parentDeterminant) >= kMinParentDeterminant;
    quat turn;
    if (turnable && TurnBetween(upperBone, parentInverse * (elbow - root), turn)) {
        upper.toWrite = glm::normalize(turn * upper.rotation);
        upper.rotation = upper.toWrite;
        upper.changed = true;
    }
    vec3 s = upper.localScale;
    if (turnable && std::fabs(parentDeterminant * s.x * s.y * s.z) >= kMinParentDeterminant) {
        // From where the elbow is now: under a shearing parent scale it is not quite where it was aimed.
        vec3 upperNow = upper.rotation * (s * lower.localPosition);
        vec3 wanted = (glm::conjugate(upper.rotation) * (parentInverse * (end - root) - upperNow)) / s;
        if (TurnBetween(lowerBone, wanted, turn)) {
            lower.toWrite = turn * lower.rotation;  // the node normalises it
            lower.changed = true;
        }
    }
    WriteChanged();
    KeepEndRotation();
    return true;
}

void FabrikSolver::ReadChain() {
    const Node* parent = joints[0].node->Parent();
    rootHasParent = parent != nullptr;
    if (parent) {
        const mat4& m = parent->LocalToWorldMatrix();
        rootParent = {mat3(m), vec3(m[3])};
    }
    for (Joint& j : joints) {
        j.localPosition = j.node->LocalPosition();
        j.localScale = j.node->LocalScale();
        j.rotation = j.node->LocalRotation();
        j.changed = false;
    }
}

void FabrikSolver::SnapBack() {
    float s = snapBackStrength > 0 ? std::min(snapBackStrength, 1.0f) : 0.0f;  // NaN reads as 0
    if (s <= 0) return;
    for (std::size_t i = 0; i + 1 < joints.size(); ++i) {
        Joint& j = joints[i];
        j.toWrite = s >= 1 ? j.referenceRotation : Slerp(j.rotation, j.referenceRotation, s);
        j.rotation = s >= 1 ? j.referenceHeld : glm::normalize(j.toWrite);  // as the node will hold it
        j.changed = true;
    }
}

const FabrikSolver::Frame& FabrikSolver::ParentFrame(std::size_t i) const {
    return i == 0 ? rootParent : joints[i - 1].world;
}

// `position` is JointPosition(i), which the callers have at hand.
void FabrikSolver::Compose(std::size_t i, vec3 position) {
    Joint& j = joints[i];
    // TRS's rotation-scale block, multiplied into the parent's as a full matrix product sums it.
    mat3 local = glm::mat3_cast(j.rotation);
    local[0] *= j.localScale.x;
    local[1] *= j.localScale.y;
    local[2] *= j.localScale.z;
    j.world.origin = position;
    if (i == 0 && !rootHasParent) {
        j.world.linear = local;
        return;
    }
    const mat3& p = ParentFrame(i).linear;
    for (int c = 0; c < 3; ++c)
        j.world.linear[c] = p[0] * local[c][0] + p[1] * local[c][1] + p[2] * local[c][2];
}

vec3 FabrikSolver::JointPosition(std::size_t i) const {
    const vec3& p = joints[i].localPosition;
    if (i == 0 && !rootHasParent) return p;
    const Frame& f = ParentFrame(i);
    return f.linear[0] * p.x + f.linear[1] * p.y + f.linear[2] * p.z + f.origin;
}

void FabrikSolver::SolveRotations() {
    // Top down, so each bone is turned in its parent's already final frame. The turn is worked out in
    // the parent's space, which keeps directions exact under any parent scale (mirrors included).
    for (std::size_t i = 0; i + 1 < joints.size(); ++i) {
        Joint& j = joints[i];
        vec3 bone = Normalize(j.rotation * (j.localScale * joints[i + 1].localPosition));
        vec3 position = JointPosition(i);
        vec3 wanted = chain.Point(int(i + 1)) - position;
        if (i > 0 || rootHasParent) {
            const mat3& linear = ParentFrame(i).linear;
            if (std::fabs(glm::determinant(linear)) < kMinParentDeterminant) return;
            wanted = glm::inverse(linear) * wanted;
        }
        wanted = Normalize(wanted);
        bool last = i + 2 == joints.size();  // nothing below the last bone needs its frame
        if (bone != kVec3Zero && wanted != kVec3Zero) {
            j.toWrite = glm::normalize(FromToRotationOfUnit(bone, wanted) * j.rotation);
            j.changed = true;
            if (!last) j.rotation = glm::normalize(j.toWrite);  // as the node will hold it
        }
        if (!last) Compose(i, position);  // its parent has turned, whether or not it has
    }
}

// SolveRotations to float rounding, with the root parent's inverse taken once: each later bone's parent
// frame is the root parent's with the new rotations and scales above it, so it is undone by turning back
// and dividing out each of them in turn, and joint positions follow from the same products.
void FabrikSolver::SolveRotationsFromRootParent() {
    mat3 parentInverse{1};
    vec3 origin{0};
    float determinant = 1;
    if (rootHasParent) {
        determinant = glm::determinant(rootParent.linear);
        if (std::fabs(determinant) < kMinParentDeterminant) return;
        parentInverse = glm::inverse(rootParent.linear);
        origin = rootParent.origin;
    }
    vec3 position = joints[0].localPosition;  // joint i's, in the root parent's space, as turned so far
    for (std::size_t i = 0; i + 1 < joints.size(); ++i) {
        Joint& j = joints[i];
        if (i > 0) {
            vec3 s = joints[i - 1].localScale;
            determinant *= s.x * s.y * s.z;
            if (std::fabs(determinant) < kMinParentDeterminant) return;
        }
        vec3 bone = j.rotation * (j.localScale * joints[i + 1].localPosition);
        vec3 wanted = parentInverse * (chain.Point(int(i + 1)) - origin) - position;
        for (std::size_t m = 0; m < i; ++m)
            wanted = (glm::conjugate(joints[m].rotation) * wanted) / joints[m].localScale;
        bool last = i + 2 == joints.size();  // nothing below the last bone needs its frame
        quat turn;
        if (TurnBetween(bone, wanted, turn)) {
            j.toWrite = glm::normalize(turn * j.rotation);
            j.changed = true;
            if (!last) j.rotation = glm::normalize(j.toWrite);  // as the node will hold it
        }
        if (last) break;
        position += BoneInRootParent(i);
    }
}

vec3 FabrikSolver::BoneInRootParent(std::size_t i) const {
    vec3 bone = joints[i + 1].localPosition;
    for (std::size_t m = i + 1; m-- > 0;) bone = joints[m].rotation * (joints[m].localScale * bone);
    return bone;
}

// The chain's points as JointPosition gives them, to float rounding, from rotations and scales alone
// in place of composed matrices; for the chains whose rotations are written back the same way.
void FabrikSolver::PlacePointsFromRootParent() {
    vec3 position = joints[0].localPosition;  // in the root parent's space
    for (std::size_t i = 0; i < joints.size(); ++i) {
        chain.Point(int(i)) = rootHasParent ? rootParent.linear * position + rootParent.origin : position;
        if (i + 1 < joints.size()) position += BoneInRootParent(i);
    }
}

void FabrikSolver::WriteChanged() {
    for (Joint& j : joints)
        if (j.changed) j.node->SetLocalRotation(j.toWrite), j.changed = false;
}

void FabrikSolver::KeepEndRotation() {
    Joint& end = joints.back();
    // A look component on the end bone owns its turn; re-aim it now that the bone has moved, so the
    // result does not depend on which of the two ran first this frame.
    if (auto* look = end.node->GetComponent<LookAt>(); look && look->IsActiveAndEnabled() && look->target) {
        look->Apply();
        return;
    }
    if (holdEndTurn) {
        quat turn = kQuatIdentity;
        for (const Joint& j : joints) turn = turn * j.referenceRotation;
        if (const Node* parent = joints.front().node->Parent()) turn = parent->Rotation() * turn;
        end.node->SetRotation(glm::normalize(turn));
        return;
    }
    // Most solves find it already there; setting it again would only mark the node moved.
    if (!(end.node->LocalRotation() == end.referenceHeld)) end.node->SetLocalRotation(end.referenceRotation);
}

}  // namespace platform

REGISTER_COMPONENT(platform::FabrikSolver, Behaviour)
