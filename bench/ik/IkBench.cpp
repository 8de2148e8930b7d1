// Cost of one chain solve, for two- and three-bone chains over a fixed set of targets, beside a
// closed-form two-bone solver that does the same job on the same nodes (the limit for two bones). Each
// solver also runs on plain world points, with no node read or written, so the framework's share shows:
// the node figure less the plain one. Prints ns per solve, the ratio to the closed form on nodes, that
// share, the reaching passes used on average, the largest distance left between end and target, and heap
// allocations per solve (counted by the global operator new below; the goal is 0). Passes and misses come
// from one round over every target before the timed loop, so the loop times the solves alone.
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
#include "platform/ik/FabrikChain.h"
#include "platform/ik/FabrikSolver.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace {

using platform::FabrikChain;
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

    // World positions of the reference pose, for the solvers on plain points.
    std::vector<vec3> Points() const {
        std::vector<vec3> out;
        for (Node* j : joints) out.push_back(j->Position());
        return out;
    }
};

// Turns `n` about its parent so its bone points from where it is toward `wanted`, in the parent's space
// (exact under the holder's scale), as the chain solver does.
void AimBone(Node& n, const Node& child, vec3 wanted) {
    vec3 bone = n.LocalRotation() * (n.LocalScale() * child.LocalPosition());
    vec3 local = glm::inverse(glm::mat3(n.Parent()->LocalToWorldMatrix())) * (wanted - n.Position());
    n.SetLocalRotation(glm::normalize(platform::FromToRotation(bone, local) * n.LocalRotation()));
}

struct TwoBonePose {
    vec3 elbow, tip;
};

// The elbow from the law of cosines in the plane of root, goal and pole; the tip on the line to the goal.
TwoBonePose SolveTwoBonePoints(vec3 root, vec3 elbow, vec3 tip, vec3 goal, vec3 pole) {
    float a = glm::distance(root, elbow), b = glm::distance(elbow, tip);
    vec3 toGoal = goal - root;
    float d = std::clamp(glm::length(toGoal), std::fabs(a - b) + 1e-6f, a + b - 1e-6f);
    vec3 axis = platform::Normalize(toGoal);
    if (axis == platform::kVec3Zero) axis = platform::Normalize(tip - root);
    vec3 side = pole - root;
    side = platform::Normalize(side - axis * glm::dot(side, axis));
    if (side == platform::kVec3Zero) side = platform::Normalize(glm::cross(platform::kVec3Forward, axis));
    float along = (a * a - b * b + d * d) / (2 * d);
    float across = std::sqrt(std::max(a * a - along * along, 0.0f));
    return {root + axis * along + side * across, root + axis * d};
}

// The closed-form two-bone solve on the nodes: back to the reference pose, the pose above, rotations
// written top down, the end bone's local rotation kept.
void SolveTwoBoneClosedForm(Rig& rig) {
    Node& upper = *rig.joints[0];
    Node& lower = *rig.joints[1];
    Node& end = *rig.joints[2];
    upper.SetLocalRotation(rig.reference[0]);
    lower.SetLocalRotation(rig.reference[1]);
    TwoBonePose pose = SolveTwoBonePoints(upper.Position(), lower.Position(), end.Position(),
                                          rig.target->Position(), rig.pole->Position());
    AimBone(upper, lower, pose.elbow);
    AimBone(lower, end, pose.tip);
    end.SetLocalRotation(rig.reference[2]);
}

struct Result {
    double nsPerSolve = 0;
    double iterations = 0;
    double allocationsPerSolve = 0;
    double largestMiss = 0;
};
std::map<std::string, Result> results;

// `solve(goal)` solves once; `end()` is where the chain's end is after it, `passes()` the reaching passes
// it used.
template <class Solve, class End, class Passes>
void RunSolves(benchmark::State& state, const char* name, const std::vector<vec3>& targets, Solve solve,
               End end, Passes passes) {
    // One round over every target outside the timing: it warms lazily made caches and measures the
    // misses and passes, the same in every round since each solve starts from the reference pose.
    float largestMiss = 0;
    long long passesInRound = 0;
    for (vec3 t : targets) {
        solve(t);
        largestMiss = std::max(largestMiss, glm::distance(end(), t));
        passesInRound += passes();
    }
    std::size_t next = 0;
    long long solves = 0;
    long long allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        solve(targets[next]);
        next = (next + 1) % targets.size();
        ++solves;
    }
    Result& r = results[name];
    r.allocationsPerSolve =
        double(bench::AllocationCount() - allocationsBefore) / double(std::max(solves, 1LL));
    r.iterations = double(passesInRound) / double(targets.size());
    r.largestMiss = largestMiss;
    state.counters["passes"] = r.iterations;
    state.counters["allocs/solve"] = r.allocationsPerSolve;
    state.counters["max miss"] = largestMiss;
}

// Runs the chain solver component on the rig's nodes.
void RunNodeFabrik(benchmark::State& state, const char* name, const std::vector<vec3>& offsets) {
    Rig rig(offsets);
    RunSolves(
        state, name, rig.targets,
        [&](vec3 t) {
            rig.target->SetPosition(t);
            rig.solver->SolveNow();
        },
        [&] { return rig.joints.back()->Position(); }, [&] { return rig.solver->LastIterations(); });
}

// Runs the same solve on plain points: the reference pose's world positions, the same pole, passes and
// tolerance as the component's defaults; two bones built directly, as the component builds them.
void RunPlainFabrik(benchmark::State& state, const char* name, const std::vector<vec3>& offsets) {
    Rig rig(offsets);
    std::vector<vec3> start = rig.Points();
    vec3 pole = rig.pole->Position();
    FabrikChain chain;
    chain.Resize(int(offsets.size()));
    int used = 0;
    RunSolves(
        state, name, rig.targets,
        [&](vec3 t) {
            for (std::size_t i = 0; i < start.size(); ++i) chain.Point(int(i)) = start[i];
            used = 0;
            if (start.size() != 3 ||
                !FabrikChain::SolveTwoBones(start[0], chain.Point(1), chain.Point(2), t, &pole))
                used = chain.Solve(t, &pole, rig.solver->iterations, rig.solver->delta);
            benchmark::DoNotOptimize(chain.Point(chain.BoneCount()));
        },
        [&] { return chain.Point(chain.BoneCount()); }, [&] { return used; });
}

const std::vector<vec3> kTwoBones = {{0.5f, 0.05f, 0}, {0.5f, -0.05f, 0}};
const std::vector<vec3> kThreeBones = {{0.35f, 0.04f, 0}, {0.35f, 0, 0}, {0.3f, -0.04f, 0}};

void ClosedFormTwoBone(benchmark::State& state) {
    Rig rig(kTwoBones);
    RunSolves(
        state, "ClosedFormTwoBone", rig.targets,
        [&](vec3 t) {
            rig.target->SetPosition(t);
            SolveTwoBoneClosedForm(rig);
        },
        [&] { return rig.joints.back()->Position(); }, [] { return 0; });
}
void PlainClosedFormTwoBone(benchmark::State& state) {
    Rig rig(kTwoBones);
    std::vector<vec3> start = rig.Points();
    vec3 pole = rig.pole->Position();
    TwoBonePose pose{};
    RunSolves(
        state, "PlainClosedFormTwoBone", rig.targets,
        [&](vec3 t) {
            pose = SolveTwoBonePoints(start[0], start[1], start[2], t, pole);
            benchmark::DoNotOptimize(pose);
        },
        [&] { return pose.tip; }, [] { return 0; });
}
void FabrikTwoBone(benchmark::State& state) {
    RunNodeFabrik(state, "FabrikTwoBone", kTwoBones);
}
void PlainFabrikTwoBone(benchmark::State& state) {
    RunPlainFabrik(state, "PlainFabrikTwoBone", kTwoBones);
}
void FabrikThreeBone(benchmark::State& state) {
    RunNodeFabrik(state, "FabrikThreeBone", kThreeBones);
}
void PlainFabrikThreeBone(benchmark::State& state) {
    RunPlainFabrik(state, "PlainFabrikThreeBone", kThreeBones);
}

BENCHMARK(ClosedFormTwoBone);
BENCHMARK(PlainClosedFormTwoBone);
BENCHMARK(FabrikTwoBone);
BENCHMARK(PlainFabrikTwoBone);
BENCHMARK(FabrikThreeBone);
BENCHMARK(PlainFabrikThreeBone);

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
    std::printf("\n%-22s %10s %14s %14s %14s %12s %14s\n", "solver", "ns/solve", "x closed form",
                "framework ns", "passes/solve", "max miss", "allocs/solve");
    for (const auto& [name, r] : results) {
        // The framework's share, printed beside each solver that runs on nodes.
        auto plain = results.find("Plain" + name);
        std::string share = plain == results.end()
                                ? ""
                                : std::to_string(int(std::lround(r.nsPerSolve - plain->second.nsPerSolve)));
        std::printf("%-22s %10.1f %14.2f %14s %14.2f %12.6f %14.3f\n", name.c_str(), r.nsPerSolve,
                    limit > 0 ? r.nsPerSolve / limit : 0.0, share.c_str(), r.iterations, r.largestMiss,
                    r.allocationsPerSolve);
    }
    return 0;
}
