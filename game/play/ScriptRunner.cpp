/*
 * Turns a play script's steps into queued pointer and key events, one frame at a time. BeforeFrame
 * hands the current step to Advance, whose handlers either queue input and ask for a frame, report
 * the step over, or end it through Fail. Each handler is a small state machine over `frameInStep`,
 * which is 0 on a step's first call and reset between steps. What that first call works out, such
 * as the drag's end points or a wait's end time, stays in members for the later calls. The log
 * cursor alone carries over from step to step, so one waitFor resumes where the last stopped
 * reading.
 */
#include "game/play/ScriptRunner.h"

#include <algorithm>
#include <cstdio>

#include "game/character/ActorNew.h"
#include "game/character/IKControl.h"
#include "game/character/IKHandleUI.h"
#include "game/play/LivePlayer.h"
#include "game/play/PlayEventLog.h"
#include "game/play/ScriptedBackend.h"
#include "platform/core/ShownText.h"
#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace game {

namespace {

using platform::vec2;
using platform::vec3;

// Waits end within this of their time despite the rounding of summed frame times.
constexpr double kTimeSlack = 1e-4;

std::string Pixels(vec2 p) {
    char text[48];
    std::snprintf(text, sizeof text, "(%.0f, %.0f)", p.x, p.y);
    return text;
}

// Searches depth first, a parent before its children, so of several nodes with the same name the
// first in child order wins. An inactive node ends the search of its whole subtree.
platform::Node* FindActiveBelow(platform::Node& node, std::string_view name) {
    if (!node.ActiveInHierarchy()) return nullptr;
    if (node.Name() == name) return &node;
    for (platform::Node* child : node.Children())
        if (platform::Node* found = FindActiveBelow(*child, name)) return found;
    return nullptr;
}

}  // namespace

// The script, backend, log and scene are held by reference and must outlive the runner. A frame
// length of zero or less becomes 1/60 s because Drag divides by it.
ScriptRunner::ScriptRunner(const PlayScript& script, ScriptedBackend& input, const PlayEventLog& log,
                           platform::Scene& scene, vec2 pixelScale, float frameSeconds)
    : script(script),
      input(input),
      log(log),
      scene(scene),
      pixelScale(pixelScale),
      frameSeconds(frameSeconds > 0 ? frameSeconds : 1.0f / 60.0f) {}

// A step that is over costs no frame of its own: the loop goes straight on to the next step, whose
// first events are queued in the same call. It returns only when a step needs a frame, fails, or
// none is left.
ScriptRunner::Status ScriptRunner::BeforeFrame() {
    // A failure is final. `current` stays on the failed step, so without this test the next call
    // would run that step again.
    if (!failure.empty()) return Status::Failed;
    while (current < script.steps.size()) {
        Progress progress = Advance(script.steps[current]);
        if (progress == Progress::NeedsFrame) return Status::Running;
        if (progress == Progress::Failed) return Status::Failed;
        ++current;
        frameInStep = 0;
    }
    return Status::Done;
}

ScriptRunner::Progress ScriptRunner::Advance(const ScriptStep& step) {
    switch (step.kind) {
        case ScriptStep::Kind::Wait:
            return Wait(step);
        case ScriptStep::Kind::Drag:
            return Drag(step);
        case ScriptStep::Kind::Tap:
            return Tap(step);
        case ScriptStep::Kind::WaitFor:
            return WaitFor(step);
        case ScriptStep::Kind::Pointer: {
            // The event is queued on the first call, and the second call, a frame later, ends the
            // step.
            if (frameInStep++ > 0) return Progress::Next;
            // Only pointer steps are scaled: taps and drags take their positions from the canvas
            // or camera, already in screen pixels. With a scale of (2, 2), a step at (100, 50)
            // points at (200, 100).
            vec2 at = step.at * pixelScale;
            if (step.phase == ScriptStep::Phase::Move)
                input.QueuePointerMove(at);
            else
                input.QueuePointer(at, step.phase == ScriptStep::Phase::Down);
            return Progress::NeedsFrame;
        }
        case ScriptStep::Kind::Key: {
            // The key goes down on the first call and up on the second, so it is held for one
            // frame; the third call moves on.
            if (frameInStep == 2) return Progress::Next;
            input.QueueKey(step.key, frameInStep++ == 0);
            return Progress::NeedsFrame;
        }
    }
    return Progress::Next;
}

// Returns Failed so that a handler can end with `return Fail(...)`. The message always holds at
// least the ": ", and BeforeFrame relies on it being non-empty to recognise a failed run.
ScriptRunner::Progress ScriptRunner::Fail(const ScriptStep& step, const std::string& why) {
    failure = step.Describe() + ": " + why;
    return Progress::Failed;
}

ScriptRunner::Progress ScriptRunner::Wait(const ScriptStep& step) {
    // The end time is fixed once, on the first call, so later frames don't push it back. A wait of
    // 0 s is over in that same call and uses no frame.
    if (frameInStep++ == 0) stepEndTime = platform::Time::time + step.seconds;
    return platform::Time::time + kTimeSlack >= stepEndTime ? Progress::Next : Progress::NeedsFrame;
}

ScriptRunner::Progress ScriptRunner::Tap(const ScriptStep& step) {
    // The press goes out on the first call and the release on the second, at the point kept in
    // `from`, so an element that moves in between doesn't shift the release.
    if (frameInStep == 0) {
        platform::Node* node = nullptr;
        for (platform::Node* root : scene.Roots())
            if ((node = FindActiveBelow(*root, step.element))) break;
        auto* rect = node ? node->GetComponent<platform::RectTransform>() : nullptr;
        if (!rect) return Fail(step, "no active UI element named " + platform::QuotedText(step.element));
        auto corners = rect->GetWorldCorners();
        // The mean of two opposite corners is the centre, even of a rotated rectangle: (0, 0) and
        // (200, 80) give (100, 40).
        vec3 centre = (corners[0] + corners[2]) * 0.5f;
        // Overlay canvases are laid out in screen pixels; a world-space one is seen through the camera.
        auto* canvas = node->GetComponentInParent<platform::Canvas>();
        if (canvas && canvas->RootCanvas().renderMode == platform::RenderMode::WorldSpace) {
            platform::Camera* camera = platform::Camera::Main(scene);
            if (!camera)
                return Fail(step,
                            "no camera shows the world-space element " + platform::QuotedText(step.element));
            centre = camera->WorldToScreenPoint(centre);
        }
        from = vec2(centre);
        input.QueuePointer(from, true);
    } else if (frameInStep == 1) {
        input.QueuePointer(from, false);
    } else {
        return Progress::Next;
    }
    ++frameInStep;
    return Progress::NeedsFrame;
}

ScriptRunner::Progress ScriptRunner::Drag(const ScriptStep& step) {
    if (frameInStep == 0) {
        ActorNew* player = LivePlayer::Find(scene);
        if (!player) return Fail(step, "there is no live player character");
        IKControl* control = player->GetControl(step.part);
        IKHandleUI* grip = control ? control->handleUI : nullptr;
        // Without a control `grip` is null too, so the test stops before it reads
        // `control->handle`.
        if (!grip || !control->handle) return Fail(step, "the player character has no grip for this part");
        if (!grip->GetNode().ActiveInHierarchy()) return Fail(step, "the part's grip is hidden");
        platform::Camera* camera = grip->PointerCamera();
        if (!camera) return Fail(step, "no camera draws the live stage");

        from = vec2(camera->WorldToScreenPoint(grip->GetNode().Position()));
        // The press must reach this grip: whatever the event system finds on top there gets it.
        auto* events = scene.GetSystem<platform::EventSystem>();
        if (!events) return Fail(step, "the scene has no UI event system");
        events->RaycastAll(from, hits);
        // The hit node may be a child of the grip, so the grip is looked for upwards from it. Only
        // the front hit counts, as that is the one that would get the press.
        IKHandleUI* hit = hits.empty() ? nullptr : hits.front().node->GetComponentInParent<IKHandleUI>();
        if (hit != grip) {
            std::string on = "nothing that takes a press";
            if (hit) {
                BodyPart other = LivePlayer::PartOf(*player, hit);
                on = other == BodyPart::None ? "another character's grip"
                                             : "the grip of " + std::string(LivePlayer::PartName(other));
            } else if (!hits.empty()) {
                on = "UI element " + platform::QuotedText(hits.front().node->Name());
            }
            return Fail(step, "the press on its grip at " + Pixels(from) + " lands on " + on);
        }
        // Distance from the camera to the plane z = 0, where the drag takes place: a camera at z =
        // -10 gives 10.
        float depth = -camera->GetNode().Position().z;
        // The press seldom falls exactly on the handle, so the gap between them is taken off the
        // end point below. With the handle at (1, 2) and the press at (1.2, 2.1), the gap is
        // (-0.2, -0.1), and an end of (3, 4) sends the pointer to (3.2, 4.1).
        vec3 grab = control->handle->Position() - camera->ScreenToWorldPoint(vec3(from, depth));
        vec2 end = step.to;
        if (step.relative) end += vec2(control->handle->Position());
        to = vec2(camera->WorldToScreenPoint(vec3(end.x - grab.x, end.y - grab.y, 0)));
        // The small addition keeps a quotient such as 17.9999 from being cut to 17 when 0.3 s at
        // 60 frames a second should give 18. At least one move is made, which also keeps the
        // division by `moveFrames` below from being by zero.
        moveFrames = std::max(1, int(step.seconds / frameSeconds + 1e-3f));
        input.QueuePointer(from, true);
    } else if (frameInStep <= moveFrames) {
        // Moves run from 1 to `moveFrames`, so the last one has fraction 1 and reaches `to` before
        // the release. A drag of 18 moves takes 20 frames with its press and release.
        input.QueuePointerMove(from + (to - from) * (float(frameInStep) / float(moveFrames)));
    } else if (frameInStep == moveFrames + 1) {
        input.QueuePointer(to, false);
    } else {
        return Progress::Next;
    }
    ++frameInStep;
    return Progress::NeedsFrame;
}

ScriptRunner::Progress ScriptRunner::WaitFor(const ScriptStep& step) {
    if (frameInStep++ == 0) stepEndTime = platform::Time::time + step.timeout;
    // Reading goes on from where the last waitFor stopped, so an event logged during the steps in
    // between still answers this one. The cursor first skips entries the log no longer holds.
    for (eventCursor = std::max(eventCursor, log.FirstHeld()); eventCursor < log.Count(); ++eventCursor) {
        const PlayEventLog::Entry& e = log.At(eventCursor);
        if (e.event == step.event) {
            // Steps past the match, so a second wait for the same event needs a new entry.
            ++eventCursor;
            return Progress::Next;
        }
        // Only a wait for a verdict is answered by the other verdict; a wait for the next pose or
        // stage passes over the verdict of the attempt before it.
        if (IsResult(step.event) && IsResult(e.event)) {
            char at[64];
            std::snprintf(at, sizeof at, " at frame %lld (%.2f s)", static_cast<long long>(e.frame), e.time);
            return Fail(step, "saw " + std::string(PlayEventName(e.event)) + at + " instead");
        }
    }
    // Tested after the log is read, so an event that arrives on the last allowed frame still
    // counts. A timeout of 0 accepts only what is already logged.
    if (platform::Time::time + kTimeSlack >= stepEndTime) {
        char within[48];
        std::snprintf(within, sizeof within, "%g s", step.timeout);
        return Fail(step, "no " + std::string(PlayEventName(step.event)) + " within " + within);
    }
    return Progress::NeedsFrame;
}

}  // namespace game
