#include "tools/limber-stage/RandomPose.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace limber {

using game::BodyPart;
using game::ScriptStep;
using platform::vec2;

namespace {

constexpr float kPi = 3.14159265f;
// Grip targets below this height are lifted by the controls anyway; a random point stays above it.
constexpr float kLowestTarget = 0.1f;
// How long a verdict may take after START: the judges decide within about 3 s, a kiss that keeps
// touching on and off a little later.
constexpr float kVerdictTimeout = 10;

ScriptStep WaitFor(game::PlayEvent event, float timeout) {
    ScriptStep step;
    step.kind = ScriptStep::Kind::WaitFor;
    step.event = event;
    step.timeout = timeout;
    return step;
}

ScriptStep Drag(BodyPart part, vec2 by) {
    ScriptStep step;
    step.kind = ScriptStep::Kind::Drag;
    step.part = part;
    step.relative = true;
    step.to = by;
    step.seconds = ScriptStep::kDefaultDragSeconds;
    return step;
}

ScriptStep Tap(const char* element) {
    ScriptStep step;
    step.kind = ScriptStep::Kind::Tap;
    step.element = element;
    return step;
}

// Posing, the drags, START, and the verdict.
game::PlayScript Attempt(int stageNumber, std::vector<ScriptStep> drags) {
    game::PlayScript script;
    script.window = game::PlayScript::WindowSize{1080, 1920};
    script.stage = stageNumber;
    script.steps.push_back(WaitFor(game::PlayEvent::Posing, 4));
    for (ScriptStep& d : drags) script.steps.push_back(std::move(d));
    script.steps.push_back(Tap("StartButton"));
    script.steps.push_back(WaitFor(game::PlayEvent::Clear, kVerdictTimeout));
    for (std::size_t i = 0; i < script.steps.size(); ++i) script.steps[i].number = int(i) + 1;
    return script;
}

}  // namespace

const std::vector<GripReach>& GripReaches() {
    // From the character template: the handles' start positions, the shoulders at the chest's top, the
    // hips' leg roots, and the controls' longest reach (the upper body and head keep a fixed length).
    static const std::vector<GripReach> reaches = {
        {BodyPart::Body, {0, 0.98f}, {0, 0.98f}, 0.8f, false},
        {BodyPart::UpperBody, {0, 1.2f}, {-0.01f, 1.06f}, 0.14f, true},
        {BodyPart::Head, {0, 1.43f}, {0, 1.33f}, 0.1f, true},
        {BodyPart::HandLeft, {0.2f, 0.82f}, {0, 1.3f}, 0.54f, false},
        {BodyPart::HandRight, {-0.2f, 0.82f}, {0, 1.3f}, 0.54f, false},
        {BodyPart::FootLeft, {0.12f, 0.2f}, {0, 0.97f}, 0.8f, false},
        {BodyPart::FootRight, {-0.12f, 0.2f}, {0, 0.97f}, 0.8f, false},
    };
    return reaches;
}

game::PlayScript RandomPose(int stageNumber, float modelScale, unsigned seed, int trial, int draw) {
    std::seed_seq sequence{seed, unsigned(trial), unsigned(draw)};
    std::mt19937 random(sequence);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);

    std::vector<GripReach> grips = GripReaches();
    std::shuffle(grips.begin(), grips.end(), random);
    int count = 1 + int(random() % 3);
    std::vector<ScriptStep> drags;
    for (int i = 0; i < count; ++i) {
        const GripReach& g = grips[i];
        vec2 pivot = g.pivot * modelScale, start = g.start * modelScale;
        float reach = g.reach * modelScale;
        vec2 target;
        do {
            if (g.fixedLength) {
                float angle = (unit(random) - 0.5f) * kPi;  // from leaning fully back to fully forward
                target = pivot + vec2(std::sin(angle), std::cos(angle)) * reach;
            } else {
                // Uniform over the disc: the radius goes as the square root of a uniform draw.
                float angle = unit(random) * 2 * kPi, radius = reach * std::sqrt(unit(random));
                target = pivot + vec2(std::cos(angle), std::sin(angle)) * radius;
            }
        } while (target.y < kLowestTarget * modelScale);
        // Relative, so a grip moved along by an earlier drag (the body carries the limbs) keeps its reach.
        drags.push_back(Drag(g.part, target - start));
    }
    return Attempt(stageNumber, std::move(drags));
}

game::PlayScript StartingPose(int stageNumber) {
    return Attempt(stageNumber, {Drag(BodyPart::FootLeft, vec2(0))});
}

}  // namespace limber
