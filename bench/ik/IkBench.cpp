// Cost of one chain solve, for two- and three-bone chains over a fixed set of targets, beside a
// closed-form two-bone solver that does the same job on the same nodes (the limit for two bones).
// Prints ns per solve, the ratio to the closed form, the reaching passes used on average, the largest
// distance left between end and target, and heap allocations per solve (counted by the global operator
// new below; the goal is 0).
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

struct Result {
    double nsPerSolve = 0;
    double iterations = 0;
    double allocationsPerSolve = 0;
    double largestMiss = 0;
};
std::map<std::string, Result> results;

template <class Solve>
void RunSolves(benchmark::State& state, const char* name, Rig& rig, Solve solve, bool countPasses) {
    std::size_t next = 0;
    long long solves = 0, passes = 0;
    float largestMiss = 0;
    // One warm round so that lazily made caches are not counted.
    for (vec3 t : rig.targets) {
        rig.target->SetPosition(t);
        solve();
    }
    long long allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        rig.target->SetPosition(rig.targets[next]);
        next = (next + 1) % rig.targets.size();
        solve();
        ++solves;
        if (countPasses) passes += rig.solver->LastIterations();
        largestMiss = std::max(largestMiss, rig.Miss());
    }
    Result& r = results[name];
    r.allocationsPerSolve =
        double(bench::AllocationCount() - allocationsBefore) / double(std::max(solves, 1LL));
    r.iterations = countPasses ? double(passes) / double(std::max(solves, 1LL)) : 0;
    r.largestMiss = largestMiss;
    state.counters["passes"] = r.iterations;
    state.counters["allocs/solve"] = r.allocationsPerSolve;
    state.counters["max miss"] = largestMiss;
}

const std::vector<vec3> kTwoBones = {{0.5f, 0.05f, 0}, {0.5f, -0.05f, 0}};
const std::vector<vec3> kThreeBones = {{0.35f, 0.04f, 0}, {0.35f, 0, 0}, {0.3f, -0.04f, 0}};

void ClosedFormTwoBone(benchmark::State& state) {
    Rig rig(kTwoBones);
    RunSolves(
        state, "ClosedFormTwoBone", rig, [&] { SolveTwoBoneClosedForm(rig); }, false);
}
void FabrikTwoBone(benchmark::State& state) {
    Rig rig(kTwoBones);
    RunSolves(
        state, "FabrikTwoBone", rig, [&] { rig.solver->SolveNow(); }, true);
}
void FabrikThreeBone(benchmark::State& state) {
    Rig rig(kThreeBones);
    RunSolves(
        state, "FabrikThreeBone", rig, [&] { rig.solver->SolveNow(); }, true);
}

BENCHMARK(ClosedFormTwoBone);
BENCHMARK(FabrikTwoBone);
BENCHMARK(FabrikThreeBone);

// Keeps the console output and remembers each benchmark's time per solve for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                results[run.benchmark_name()].nsPerSolve =
                    run.real_accumulated_time * 1e9 / double(run.iterations);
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
    std::printf("\n%-20s %12s %16s %14s %12s %14s\n", "solver", "ns/solve", "x closed form", "passes/solve",
                "max miss", "allocs/solve");
    for (const auto& [name, r] : results)
        std::printf("%-20s %12.1f %16.2f %14.2f %12.6f %14.3f\n", name.c_str(), r.nsPerSolve,
                    limit > 0 ? r.nsPerSolve / limit : 0.0, r.iterations, r.largestMiss,
                    r.allocationsPerSolve);
    return 0;
}
