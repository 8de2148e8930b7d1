#include "platform/ik/FabrikChain.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

// Component of `v` at right angles to the unit `axis`.
vec3 Perpendicular(vec3 v, vec3 axis) {
    return v - axis * glm::dot(v, axis);
}

// Direction from `from` toward `to`, or `fallback` when the two points coincide.
vec3 DirectionOr(vec3 from, vec3 to, vec3 fallback) {
    vec3 d = Normalize(to - from);
    return d == kVec3Zero ? fallback : d;
}

// Whether a vector of this length normalises to a direction (Normalize gives zero otherwise; NaN too),
// without the division.
bool HasDirection(float length) {
    return length > kNormalizeEpsilon;
}

// A chain counts as straight when no inner joint is further than this share of its length from the
// root-end line; it has no bend to fold, and reaching passes cannot bend it toward a target on that line.
constexpr float kStraightShare = 1e-3f;
// How far a straight chain's inner joints are pushed sideways before reaching, as a share of the shorter
// neighbouring bone: enough to give the passes a side, little enough to stay close to the pose.
constexpr float kBendShare = 0.1f;
// A pole closer to the root-end line than this share of its distance from the root has no side.
constexpr float kPoleOnLineShare = 0.01f;
// Evaluations spent on the folded start pose: evenly spaced samples to bracket the fold, then refining
// steps; the reaching passes finish the rest.
constexpr int kFoldSamples = 4;
constexpr int kFoldSteps = 6;

}  // namespace

void FabrikChain::Resize(int bones) {
    joints.assign(std::size_t(std::max(bones, 0)) + 1, Joint{});
}

int FabrikChain::Solve(vec3 goal, const vec3* pole, int iterations, float tolerance) {
    int bones = BoneCount();
    if (bones < 1) return 0;
    float total = MeasureBones();
    vec3 root = joints[0].position;
    vec3 toGoal = goal - root;
    if (glm::dot(toGoal, toGoal) >= total * total) {
        // Out of reach (or exactly at full stretch): straight toward the goal. A goal on the root of a
        // chain with no length leaves the chain as it is.
        vec3 d = Normalize(toGoal);
        if (d != kVec3Zero)
            for (int i = 0; i < bones; ++i)
                joints[i + 1].position = joints[i].position + d * joints[i].length;
        return 0;
    }
    tolerance = tolerance > 0 ? tolerance : 0.0f;  // also catches NaN
    bool bent = BendStraightChain(pole, total);
    FoldToReach(goal, tolerance, !bent);
    int passes = Reach(goal, iterations, tolerance);
    if (pole) ApplyPole(*pole);
    return passes;
}

bool FabrikChain::SolveTwoBones(vec3 root, vec3& elbow, vec3& end, vec3 goal, const vec3* pole) {
    vec3 upper = elbow - root, lower = end - elbow;
    float a = glm::length(upper), b = glm::length(lower);
    if (!HasDirection(a) || !HasDirection(b)) return false;
    vec3 toGoal = goal - root;
    float wanted2 = glm::dot(toGoal, toGoal);
    if (wanted2 >= (a + b) * (a + b)) {
        vec3 d = Normalize(toGoal);
        if (d != kVec3Zero) elbow = root + d * a, end = elbow + d * b;
        return true;
    }

    // Closer than the bones' difference the fold lies flat and the reaching passes settle it.
    if (wanted2 <= (a - b) * (a - b)) return false;

    // The side the elbow bends to, as Solve's steps leave it: a straight chain is first pushed off its
    // line (toward the pole, else a fixed side), then the bend is folded to the goal's distance in its
    // own plane and swung onto the goal; the pole, when usable, turns it last.
    vec3 first = upper / a, second = lower / b;
    // Straight when the elbow is within a share of the length of the root-end line, compared squared.
    vec3 span = end - root;
    float span2 = glm::dot(span, span), straightLimit = kStraightShare * (a + b);
    vec3 off = glm::cross(upper, span);
    if (span2 > kNormalizeEpsilon * kNormalizeEpsilon &&
        glm::dot(off, off) <= straightLimit * straightLimit * span2) {
        vec3 axis = span / std::sqrt(span2);
        vec3 side{0};
        if (pole) side = Normalize(Perpendicular(*pole - root, axis));
        if (side == kVec3Zero) side = Normalize(glm::cross(kVec3Forward, axis));
        if (side == kVec3Zero) side = Normalize(glm::cross(axis, kVec3Right));
        // The fold keeps the lengths measured before the push.
        vec3 bent = upper + side * (kBendShare * std::min(a, b));
        first = Normalize(bent);
        second = Normalize(end - (root + bent));
    }
    // Second bone's direction at the fold: cosine c from the law of cosines, in the plane of the bend.
    float bend = glm::dot(first, second);
    // No bend to fold in (or one folded flat, whose side Solve picks its own way): leave it to Solve.
    if (first == kVec3Zero || second == kVec3Zero || bend >= 1 - 1e-7f || bend <= -1 + 1e-7f) return false;
    vec3 across = Normalize(Perpendicular(second, first));
    float c = std::clamp((wanted2 - a * a - b * b) / (2 * a * b), -1.0f, 1.0f);
    vec3 foldedEnd = first * (a + b * c) + across * (b * std::sqrt(1 - c * c));
    // The swing onto the goal, FromToRotation's with its cut-offs. Turning about the root keeps the
    // elbow's distances along and off the root-end line, and those are all a usable pole needs.
    // The fold has the goal's distance, by the law of cosines, so one length serves both.
    float goalLength = std::sqrt(wanted2);
    vec3 from = foldedEnd / goalLength, to = toGoal / goalLength;
    float cosine = glm::dot(from, to);
    bool unswung = cosine >= 1 - 1e-7f || !HasDirection(goalLength);
    vec3 upperNew = first * a;
    vec3 axis = unswung ? from : to;
    vec3 endNew = unswung ? foldedEnd : toGoal;
    if (pole) {
        float along = glm::dot(upperNew, from);
        vec3 bendSide = upperNew - from * along;  // before the swing
        vec3 toPole = *pole - root;
        vec3 poleSide = Perpendicular(toPole, axis);
        float poleSide2 = glm::dot(poleSide, poleSide);
        float bendSideLength = glm::length(bendSide);
        if (poleSide2 > kPoleOnLineShare * kPoleOnLineShare * glm::dot(toPole, toPole) &&
            poleSide2 > kNormalizeEpsilon * kNormalizeEpsilon && HasDirection(bendSideLength)) {
            elbow = root + axis * along + poleSide * (bendSideLength / std::sqrt(poleSide2));
            end = root + endNew;
            return true;
        }
    }
    if (cosine <= -1 + 1e-7f) {
        quat swing = FromToRotationOfUnit(from, to);
        upperNew = swing * upperNew, endNew = swing * foldedEnd;
    } else if (!unswung) {
        // Rodrigues' turn about from x to, by the angle whose cosine that is, in products alone.
        vec3 k = glm::cross(from, to);
        upperNew = upperNew * cosine + glm::cross(k, upperNew) + k * (glm::dot(k, upperNew) / (1 + cosine));
    }
    elbow = root + upperNew;
    end = root + endNew;
    return true;
}

float FabrikChain::MeasureBones() {
    float total = 0;
    for (std::size_t i = 0; i + 1 < joints.size(); ++i) {
        vec3 bone = joints[i + 1].position - joints[i].position;
        // Normalize(bone), reusing the length it would take again.
        float length = glm::length(bone);
        joints[i].length = length;
        joints[i].startDirection = HasDirection(length) ? bone / length : kVec3Zero;
        total += joints[i].length;
    }
    return total;
}

int FabrikChain::Reach(vec3 goal, int iterations, float tolerance) {
    int last = BoneCount();
    vec3 root = joints[0].position;
    float tolerance2 = tolerance * tolerance;
    int passes = 0;
    for (int pass = 0; pass < iterations; ++pass) {
        vec3 miss = joints[last].position - goal;
        if (glm::dot(miss, miss) <= tolerance2) break;
        // Backward: pin the end on the goal and pull each joint toward the one after it.
        joints[last].position = goal;
        for (int i = last - 1; i > 0; --i) {
            Joint& j = joints[i];
            vec3 d = DirectionOr(joints[i + 1].position, j.position, -j.startDirection);
            j.position = joints[i + 1].position + d * j.length;
        }
        // Forward: pin the root again and lay each bone out at its length.
        joints[0].position = root;
        for (int i = 0; i < last; ++i) {
            Joint& j = joints[i];
            vec3 d = DirectionOr(j.position, joints[i + 1].position, j.startDirection);
            joints[i + 1].position = j.position + d * j.length;
        }
        passes = pass + 1;
    }
    return passes;
}

bool FabrikChain::BendStraightChain(const vec3* polePosition, float totalLength) {
    int last = BoneCount();
    if (last < 2) return false;
    vec3 root = joints[0].position;
    vec3 axis = Normalize(joints[last].position - root);
    if (axis == kVec3Zero) return false;  // folded onto the root: the passes already have a side to work with
    float limit = kStraightShare * totalLength;
    for (int i = 1; i < last; ++i)
        if (glm::length(Perpendicular(joints[i].position - root, axis)) > limit) return false;

    // Straight: give it a side, the pole's when there is one off the line, else a fixed one in the
    // picture plane so the same pose always bends the same way.
    vec3 side{0};
    if (polePosition) side = Normalize(Perpendicular(*polePosition - root, axis));
    if (side == kVec3Zero) side = Normalize(glm::cross(kVec3Forward, axis));
    if (side == kVec3Zero) side = Normalize(glm::cross(axis, kVec3Right));
    for (int i = 1; i < last; ++i) {
        float shorter = std::min(joints[i - 1].length, joints[i].length);
        joints[i].position += side * (kBendShare * shorter);
    }
    return true;
}

void FabrikChain::FoldToReach(vec3 goal, float tolerance, bool asMeasured) {
    // Reaching passes alone crawl when a near-straight chain must fold far (a hand brought to its
    // shoulder takes dozens of passes). So the passes start from a pose with the root-end distance of the
    // goal, swung onto it: the pose's own bends scaled by k up to k = 1, and beyond that every joint
    // folding further about the axis of the most bent one, so that joints straight in the pose help too.
    int last = BoneCount();
    if (last < 2) return;
    vec3 root = joints[0].position;
    // Bends are measured from the first bone with a length; bones of no length bend nothing.
    vec3 firstBone{0};
    // While the points are as MeasureBones found them, its directions are these normalised bones.
    auto direction = [&](int i) {
        return asMeasured ? joints[i].startDirection : Normalize(joints[i + 1].position - joints[i].position);
    };
    for (int i = 0; i < last && firstBone == kVec3Zero; ++i) firstBone = direction(i);
    if (firstBone == kVec3Zero) return;

    // Each joint's bend, as an angle about an axis in the frame of the bone before it.
    vec3 previous = firstBone;
    quat frame = kQuatIdentity;  // turns the first bone's direction onto the previous bone's
    float largestBend = 0;
    vec3 foldAxis{0};
    for (int i = 1; i < last; ++i) {
        vec3 d = direction(i);
        if (d == kVec3Zero) d = previous;
        quat bend = FromToRotation(previous, d);
        float angle = 2.0f * std::acos(std::clamp(std::fabs(bend.w), 0.0f, 1.0f));
        vec3 axis = Normalize(vec3(bend.x, bend.y, bend.z) * (bend.w < 0 ? -1.0f : 1.0f));
        joints[i].bendAngle = axis == kVec3Zero ? 0.0f : angle;
        joints[i].bendAxis = glm::inverse(frame) * axis;
        joints[i].bendRotation =
            joints[i].bendAngle > 0 ? glm::angleAxis(angle, joints[i].bendAxis) : kQuatIdentity;
        if (joints[i].bendAngle > largestBend)
            largestBend = joints[i].bendAngle, foldAxis = joints[i].bendAxis;
        frame = glm::normalize(bend * frame);
        previous = d;
    }
    if (largestBend <= 1e-6f) return;

    // Root-end distance at fold k, the positions left in the joints (so the last evaluation, when it is
    // the fold chosen, need not be made again).
    float written = -1;
    auto reachAt = [&](float k) {
        written = k;
        bool further = k >= 1;
        quat extra = further ? glm::angleAxis((k - 1) * largestBend, foldAxis) : kQuatIdentity;
        quat r = kQuatIdentity;
        vec3 p = root;
        for (int i = 0; i < last; ++i) {
            if (i > 0 && further)
                r = r * joints[i].bendRotation * extra;
            else if (i > 0 && joints[i].bendAngle > 0)
                r = r * glm::angleAxis(k * joints[i].bendAngle, joints[i].bendAxis);
            p += (r * firstBone) * joints[i].length;
            joints[i + 1].position = p;
        }
        return glm::length(p - root);
    };

    float wanted = glm::length(goal - root);
    // The most bent joint folds no further than onto itself. Folding need not shorten the chain all the
    // way there, so look for the first fold that is short enough, else take the shortest one seen.
    float top = glm::pi<float>() / largestBend;
    if (last == 2) {
        // One joint: the angle between the two bones that gives the distance is the law of cosines.
        float a = joints[0].length, b = joints[1].length;
        float cosine = std::clamp((wanted * wanted - a * a - b * b) / (2 * a * b), -1.0f, 1.0f);
        reachAt(std::min(std::acos(cosine) / largestBend, top));
        SwingOnto(goal);
        return;
    }
    // k = 0 is the chain laid straight, k = 1 the pose as it is: neither needs an evaluation.
    float straight = 0;
    for (int i = 0; i < last; ++i) straight += joints[i].length;
    float lo = 0, dLo = straight - wanted;  // > 0: the goal is within reach
    float hi = top, dHi = 0;
    float k = top, shortest = std::numeric_limits<float>::max();
    bool bracketed = false;
    for (int j = 0; j <= kFoldSamples && !bracketed; ++j) {
        float kj = 1 + (top - 1) * float(j) / kFoldSamples;
        float dj = (j == 0 ? glm::length(joints[last].position - root) : reachAt(kj)) - wanted;
        if (dj <= 0) {
            hi = kj, dHi = dj, bracketed = true;
        } else {
            if (dj < shortest) shortest = dj, k = kj;
            lo = kj, dLo = dj;
        }
    }
    if (bracketed) {
        // Regula falsi with the Anderson-Bjorck tweak (when one end stays put twice, its value shrinks by
        // how much the moving end's did, so the next step leans its way): a few evaluations land close,
        // the passes do the rest.
        int side = 0;
        k = hi;
        auto shrink = [](float moved, float was) {
            float m = 1 - moved / was;
            return m > 0 ? m : 0.5f;
        };
        for (int step = 0; step < kFoldSteps && dHi < 0; ++step) {
            k = (lo * dHi - hi * dLo) / (dHi - dLo);
            float dk = reachAt(k) - wanted;
            if (std::fabs(dk) <= 0.5f * tolerance) break;
            if (dk > 0) {
                if (side == 1) dHi *= shrink(dk, dLo);
                lo = k, dLo = dk;
                side = 1;
            } else {
                if (side == -1) dLo *= shrink(dk, dHi);
                hi = k, dHi = dk;
                side = -1;
            }
        }
    }
    if (written != k) reachAt(k);
    SwingOnto(goal);
}

void FabrikChain::SwingOnto(vec3 goal) {
    vec3 root = joints[0].position;
    quat swing = FromToRotation(joints.back().position - root, goal - root);
    for (std::size_t i = 1; i < joints.size(); ++i)
        joints[i].position = root + swing * (joints[i].position - root);
}

void FabrikChain::ApplyPole(vec3 polePosition) {
    // The inner joints turn together about the root-end line until their bend faces the pole's
    // projection onto the plane across that line. Turning about that line keeps every bone length and
    // leaves the end where the passes put it.
    int last = BoneCount();
    vec3 root = joints[0].position;
    vec3 axis = Normalize(joints[last].position - root);
    if (axis == kVec3Zero) return;
    vec3 toPole = polePosition - root;
    vec3 poleSide = Perpendicular(toPole, axis);
    float poleSideLength = glm::length(poleSide);
    if (poleSideLength <= kPoleOnLineShare * glm::length(toPole) || !HasDirection(poleSideLength)) return;
    vec3 bendSide{0};
    for (int i = 1; i < last; ++i) bendSide += Perpendicular(joints[i].position - root, axis);
    float bendSideLength = glm::length(bendSide);
    if (!HasDirection(bendSideLength)) return;
    float sine = glm::dot(axis, glm::cross(bendSide, poleSide)), cosine = glm::dot(bendSide, poleSide);
    quat turn;
    if (last >= 3) {
        // The half-angle turn from the two sides' products alone (sine and cosine times both their
        // lengths), about the line; half a turn where they face apart.
        float w = bendSideLength * poleSideLength + cosine;
        turn = w > 1e-6f * bendSideLength * poleSideLength ? glm::normalize(quat(w, axis * sine))
                                                           : quat(0, axis.x, axis.y, axis.z);
    } else {
        turn = glm::angleAxis(std::atan2(sine, cosine), axis);
    }
    for (int i = 1; i < last; ++i) joints[i].position = root + turn * (joints[i].position - root);
}

}  // namespace platform
