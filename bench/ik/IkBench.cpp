// Cost of one chain solve, for two- and three-bone chains over a fixed set of targets, beside a
// closed-form two-bone solver that does the same job on the same nodes (the limit for two bones), and
// beside the same kinds of solve on plain vectors (world positions in, world rotations out, no nodes), so
// the share spent on the scene's nodes shows. Prints ns per solve, the ratio to the closed form, the
// ratio to the plain-vector solve of the same kind and the nodes' share of the time, the reaching passes
// used on average, the largest distance left between end and target, and heap allocations per solve
// (counted by the global operator new below; the goal is 0).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "platform/core/Math.h"
#include "platform/ik/FabrikSolver.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace {

using platform::FabrikSolver;
using platform::Node;
using platform::quat;
using platform::vec3;

struct Rig {
    platform::Scene scene{"IkBench"};
    std::vector<Node*> joints;
    Node* target = nullptr;
    Node* pole = nullptr;
    FabrikSolver* solver = nullptr;
    std::vector<quat> reference;
    std::vector<vec3> targets;

    // An arm-like chain under a turned, scaled holder, with a pole below it and targets spread over its
    // reach: folded to a fifth of it up to nearly straight, all round, in and out of the picture plane.
    explicit Rig(const std::vector<vec3>& offsets) {
        Node& holder = scene.CreateNode("Holder");
        holder.SetPosition({0.3f, 1.1f, 0});
        holder.SetLocalRotation(platform::Euler(0, 0, 15));
        holder.SetLocalScale(vec3(1.2f));
        Node* joint = &scene.CreateNode("Joint0", &holder);
        joints.push_back(joint);
        float total = 0;
        for (vec3 offset : offsets) {
            joint = &scene.CreateNode("Joint" + std::to_string(joints.size()), joint);
            joint->SetLocalPosition(offset);
            joints.push_back(joint);
            total += glm::length(offset) * 1.2f;
        }
        for (Node* j : joints) reference.push_back(j->LocalRotation());
        target = &scene.CreateNode("Target");
        pole = &scene.CreateNode("Pole");
        pole->SetPosition(joints[0]->Position() + vec3(0.5f, -1.5f, 0));
        solver = &joint->AddComponent<FabrikSolver>();
        solver->chainLength = int(offsets.size());
        solver->target = target;
        solver->pole = pole;
        vec3 root = joints[0]->Position();
        for (float share : {0.2f, 0.4f, 0.6f, 0.8f, 0.95f})
            for (int a = 0; a < 12; ++a)
                for (float z : {-0.25f, 0.0f, 0.25f}) {
                    float angle = glm::radians(30.0f * a + 7.0f);
                    targets.push_back(root + glm::normalize(vec3(std::cos(angle), std::sin(angle), z)) *
                                                 share * total);
                }
    }

    float Miss() const { return glm::distance(joints.back()->Position(), target->Position()); }
};

// Turns `n` about its parent so its bone points from where it is toward `wanted`, in the parent's space
// (exact under the holder's scale), as the chain solver does.
void AimBone(Node& n, const Node& child, vec3 wanted) {
    vec3 bone = n.LocalRotation() * (n.LocalScale() * child.LocalPosition());
    vec3 local = glm::inverse(glm::mat3(n.Parent()->LocalToWorldMatrix())) * (wanted - n.Position());
    n.SetLocalRotation(glm::normalize(platform::FromToRotation(bone, local) * n.LocalRotation()));
}

// The closed-form two-bone solve: back to the reference pose, the elbow from the law of cosines in the
// plane of root, target and pole, rotations written top down, the end bone's local rotation kept.
void SolveTwoBoneClosedForm(Rig& rig) {
    Node& upper = *rig.joints[0];
    Node& lower = *rig.joints[1];
    Node& end = *rig.joints[2];
    upper.SetLocalRotation(rig.reference[0]);
    lower.SetLocalRotation(rig.reference[1]);
    vec3 root = upper.Position(), elbow = lower.Position(), tip = end.Position();
    float a = glm::distance(root, elbow), b = glm::distance(elbow, tip);
    vec3 goal = rig.target->Position();
    vec3 toGoal = goal - root;
    float d = std::clamp(glm::length(toGoal), std::fabs(a - b) + 1e-6f, a + b - 1e-6f);
    vec3 axis = platform::Normalize(toGoal);
    if (axis == platform::kVec3Zero) axis = platform::Normalize(tip - root);
    vec3 side = rig.pole->Position() - root;
    side = platform::Normalize(side - axis * glm::dot(side, axis));
    if (side == platform::kVec3Zero) side = platform::Normalize(glm::cross(platform::kVec3Forward, axis));
    float along = (a * a - b * b + d * d) / (2 * d);
    float across = std::sqrt(std::max(a * a - along * along, 0.0f));
    vec3 newElbow = root + axis * along + side * across;
    vec3 newTip = root + axis * d;
    AimBone(upper, lower, newElbow);
    AimBone(lower, end, newTip);
    end.SetLocalRotation(rig.reference[2]);
}

// The chain as plain vectors: the reference pose's world positions and bone rotations, read once, and
// the scratch a solve works in. A solve turns each bone's reference world rotation by the turn of its
// direction, as a solver writing to nodes would, but leaves nothing in the scene.
struct PlainChain {
    std::vector<vec3> start, positions;
    std::vector<quat> startRotations, rotations;
    std::vector<float> lengths;
    vec3 pole{0};
    float total = 0;

    explicit PlainChain(const Rig& rig) : pole(rig.pole->Position()) {
        for (Node* j : rig.joints) start.push_back(j->Position()), startRotations.push_back(j->Rotation());
        positions = start;
        rotations = startRotations;
        for (std::size_t i = 0; i + 1 < start.size(); ++i) {
            lengths.push_back(glm::distance(start[i], start[i + 1]));
            total += lengths.back();
        }
    }

    void WriteRotations() {
        for (std::size_t i = 0; i + 1 < start.size(); ++i)
            rotations[i] = glm::normalize(
                platform::FromToRotation(start[i + 1] - start[i], positions[i + 1] - positions[i]) *
                startRotations[i]);
    }
    float Miss(vec3 goal) const { return glm::distance(positions.back(), goal); }
};

// Side of the root-end line that bends toward the pole, or a fixed one in the picture plane.
vec3 PoleSide(vec3 root, vec3 axis, vec3 pole) {
    vec3 side = pole - root;
    side = platform::Normalize(side - axis * glm::dot(side, axis));
    return side == platform::kVec3Zero ? platform::Normalize(glm::cross(platform::kVec3Forward, axis)) : side;
}

// The closed-form two-bone solve on plain vectors.
void SolveTwoBonePlain(PlainChain& c, vec3 goal) {
    vec3 root = c.start[0];
    float a = c.lengths[0], b = c.lengths[1];
    vec3 toGoal = goal - root;
    float d = std::clamp(glm::length(toGoal), std::fabs(a - b) + 1e-6f, a + b - 1e-6f);
    vec3 axis = platform::Normalize(toGoal);
    if (axis == platform::kVec3Zero) axis = platform::Normalize(c.start[2] - root);
    vec3 side = PoleSide(root, axis, c.pole);
    float along = (a * a - b * b + d * d) / (2 * d);
    float across = std::sqrt(std::max(a * a - along * along, 0.0f));
    c.positions[1] = root + axis * along + side * across;
    c.positions[2] = root + axis * d;
    c.WriteRotations();
}

// Textbook reaching passes on plain vectors from the reference pose, the inner joints then turned about
// the root-end line toward the pole, with the node solver's pass limit and tolerance.
void SolveFabrikPlain(PlainChain& c, vec3 goal, int iterations, float tolerance, long long& passes) {
    std::vector<vec3>& p = c.positions;
    std::copy(c.start.begin(), c.start.end(), p.begin());
    std::size_t last = p.size() - 1;
    vec3 root = p[0];
    if (glm::distance(goal, root) >= c.total) {
        vec3 d = platform::Normalize(goal - root);
        for (std::size_t i = 0; i < last; ++i) p[i + 1] = p[i] + d * c.lengths[i];
    } else {
        for (int pass = 0; pass < iterations && glm::distance(p[last], goal) > tolerance; ++pass, ++passes) {
            p[last] = goal;
            for (std::size_t i = last; i-- > 1;)
                p[i] = p[i + 1] + platform::Normalize(p[i] - p[i + 1]) * c.lengths[i];
            p[0] = root;
            for (std::size_t i = 0; i < last; ++i)
                p[i + 1] = p[i] + platform::Normalize(p[i + 1] - p[i]) * c.lengths[i];
        }
        vec3 axis = platform::Normalize(p[last] - root);
        vec3 bend{0};
        for (std::size_t i = 1; i < last; ++i) bend += p[i] - root - axis * glm::dot(p[i] - root, axis);
        vec3 side = PoleSide(root, axis, c.pole);
        if (platform::Normalize(bend) != platform::kVec3Zero) {
            quat turn = glm::angleAxis(
                std::atan2(glm::dot(axis, glm::cross(bend, side)), glm::dot(bend, side)), axis);
            for (std::size_t i = 1; i < last; ++i) p[i] = root + turn * (p[i] - root);
        }
    }
    c.WriteRotations();
}

struct Result {
    double nsPerSolve = 0;
    double iterations = 0;
    double allocationsPerSolve = 0;
    double largestMiss = 0;
};
std::map<std::string, Result> results;

// `solve` returns the distance left between end and target; `passesUsed` the reaching passes so far.
template <class Solve, class Passes>
void RunSolves(benchmark::State& state, const char* name, Rig& rig, Solve solve, Passes passesUsed) {
    std::size_t next = 0;
    long long solves = 0;
    float largestMiss = 0;
    // One warm round so that lazily made caches are not counted.
    for (vec3 t : rig.targets) {
        rig.target->SetPosition(t);
        solve(t);
    }
    long long passesBefore = passesUsed();
    long long allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        vec3 t = rig.targets[next];
        rig.target->SetPosition(t);
        next = (next + 1) % rig.targets.size();
        largestMiss = std::max(largestMiss, solve(t));
        ++solves;
    }
    Result& r = results[name];
    r.allocationsPerSolve =
        double(bench::AllocationCount() - allocationsBefore) / double(std::max(solves, 1LL));
    r.iterations = double(passesUsed() - passesBefore) / double(std::max(solves, 1LL));
    r.largestMiss = largestMiss;
    state.counters["passes"] = r.iterations;
    state.counters["allocs/solve"] = r.allocationsPerSolve;
    state.counters["max miss"] = largestMiss;
}

const std::vector<vec3> kTwoBones = {{0.5f, 0.05f, 0}, {0.5f, -0.05f, 0}};
const std::vector<vec3> kThreeBones = {{0.35f, 0.04f, 0}, {0.35f, 0, 0}, {0.3f, -0.04f, 0}};

long long NoPasses() {
    return 0;
}

void ClosedFormTwoBone(benchmark::State& state) {
    Rig rig(kTwoBones);
    RunSolves(
        state, "ClosedFormTwoBone", rig,
        [&](vec3) {
            SolveTwoBoneClosedForm(rig);
            return rig.Miss();
        },
        NoPasses);
}
void FabrikNodes(benchmark::State& state, const char* name, const std::vector<vec3>& bones) {
    Rig rig(bones);
    long long passes = 0;
    RunSolves(
        state, name, rig,
        [&](vec3) {
            rig.solver->SolveNow();
            passes += rig.solver->LastIterations();
            return rig.Miss();
        },
        [&] { return passes; });
}
void FabrikTwoBone(benchmark::State& state) {
    FabrikNodes(state, "FabrikTwoBone", kTwoBones);
}
void FabrikThreeBone(benchmark::State& state) {
    FabrikNodes(state, "FabrikThreeBone", kThreeBones);
}

void PlainClosedFormTwoBone(benchmark::State& state) {
    Rig rig(kTwoBones);
    PlainChain chain(rig);
    RunSolves(
        state, "PlainClosedFormTwoBone", rig,
        [&](vec3 goal) {
            SolveTwoBonePlain(chain, goal);
            benchmark::DoNotOptimize(chain.rotations.data());
            return chain.Miss(goal);
        },
        NoPasses);
}
void FabrikPlain(benchmark::State& state, const char* name, const std::vector<vec3>& bones) {
    Rig rig(bones);
    PlainChain chain(rig);
    long long passes = 0;
    RunSolves(
        state, name, rig,
        [&](vec3 goal) {
            SolveFabrikPlain(chain, goal, rig.solver->iterations, rig.solver->delta, passes);
            benchmark::DoNotOptimize(chain.rotations.data());
            return chain.Miss(goal);
        },
        [&] { return passes; });
}
void PlainFabrikTwoBone(benchmark::State& state) {
    FabrikPlain(state, "PlainFabrikTwoBone", kTwoBones);
}
void PlainFabrikThreeBone(benchmark::State& state) {
    FabrikPlain(state, "PlainFabrikThreeBone", kThreeBones);
}

BENCHMARK(ClosedFormTwoBone);
BENCHMARK(FabrikTwoBone);
BENCHMARK(FabrikThreeBone);
BENCHMARK(PlainClosedFormTwoBone);
BENCHMARK(PlainFabrikTwoBone);
BENCHMARK(PlainFabrikThreeBone);

// Each solve on nodes and the plain-vector solve of the same kind.
const std::map<std::string, std::string> kPlainOf = {{"ClosedFormTwoBone", "PlainClosedFormTwoBone"},
                                                     {"FabrikTwoBone", "PlainFabrikTwoBone"},
                                                     {"FabrikThreeBone", "PlainFabrikThreeBone"}};

// Keeps the console output and remembers each benchmark's time per solve for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // One run, or the median of repetitions when they are asked for.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && run.repetitions <= 1)
                results[run.benchmark_name()].nsPerSolve =
                    run.real_accumulated_time * 1e9 / double(run.iterations);
            else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                results[run.run_name.function_name].nsPerSolve = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    double limit = results.count("ClosedFormTwoBone") ? results["ClosedFormTwoBone"].nsPerSolve : 0;
    std::printf("\n%-24s %10s %14s %9s %11s %14s %10s %13s\n", "solver", "ns/solve", "x closed form",
                "x plain", "node share", "passes/solve", "max miss", "allocs/solve");
    for (const auto& [name, r] : results) {
        auto plain = kPlainOf.find(name);
        double plainNs =
            plain != kPlainOf.end() && results.count(plain->second) ? results[plain->second].nsPerSolve : 0;
        char ratio[16] = "-", share[16] = "-";
        if (plainNs > 0 && r.nsPerSolve > 0) {
            std::snprintf(ratio, sizeof ratio, "%.2f", r.nsPerSolve / plainNs);
            std::snprintf(share, sizeof share, "%.0f %%", 100.0 * (1.0 - plainNs / r.nsPerSolve));
        }
        std::printf("%-24s %10.1f %14.2f %9s %11s %14.2f %10.6f %13.3f\n", name.c_str(), r.nsPerSolve,
                    limit > 0 ? r.nsPerSolve / limit : 0.0, ratio, share, r.iterations, r.largestMiss,
                    r.allocationsPerSolve);
    }
    return 0;
}
