#include "game/play/PlayRecorder.h"

#include <algorithm>

#include "game/character/ActorNew.h"
#include "game/character/IKControl.h"
#include "game/character/IKHandleUI.h"
#include "game/play/LivePlayer.h"
#include "game/play/PlayEventLog.h"
#include "platform/app/Input.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/ui/EventSystem.h"

namespace game {

namespace {

// Shorter gaps are the frames a replay spends between steps anyway.
constexpr double kShortestWaitSeconds = 0.05;
// A replay's verdict may come a little later than the attempt's; the waitFor allows this much more.
constexpr double kVerdictMarginSeconds = 3;

}  // namespace

void PlayRecorder::Begin(PlayScript::WindowSize window, int stageNumber) {
    script = PlayScript{};
    script.window = window;
    script.stage = stageNumber;
    // A replay starts by waiting until the play screen is seen, however long a fresh start takes to
    // get there (the start-up logo); the first wait counts from then.
    ScriptStep posing;
    posing.kind = ScriptStep::Kind::WaitFor;
    posing.event = PlayEvent::Posing;
    script.steps.push_back(posing);
    lastStepEnd = platform::Time::time;
    firstEntry = log.Count();
}

void PlayRecorder::AddWaitUntil(double time) {
    if (script.steps.size() == 1) {
        for (std::size_t i = std::max(firstEntry, log.FirstHeld()); i < log.Count(); ++i)
            if (log.At(i).event == PlayEvent::Posing) {
                lastStepEnd = log.At(i).time;
                break;
            }
    }
    double gap = time - lastStepEnd;
    if (gap >= kShortestWaitSeconds) {
        ScriptStep wait;
        wait.kind = ScriptStep::Kind::Wait;
        wait.seconds = static_cast<float>(gap);
        script.steps.push_back(wait);
    }
}

void PlayRecorder::AfterFrame() {
    double now = platform::Time::time;
    if (platform::Input::GetKeyDown(platform::Key::Escape)) {
        AddWaitUntil(now);
        ScriptStep key;
        key.kind = ScriptStep::Kind::Key;
        key.key = platform::Key::Escape;
        script.steps.push_back(key);
        lastStepEnd = now;
    }
    if (platform::Input::GetMouseButtonDown(0)) {
        pressTime = now;
        pressedGrip = nullptr;
        pressedPart = BodyPart::None;
        pressedElement.clear();
        auto* events = scene.GetSystem<platform::EventSystem>();
        // This frame's press; a quick tap may already be released again, so not PressedNode.
        platform::Node* pressed = events ? events->LastPressedNode() : nullptr;
        IKHandleUI* grip = pressed ? pressed->GetComponentInParent<IKHandleUI>() : nullptr;
        ActorNew* player = LivePlayer::Find(scene);
        if (grip && player && LivePlayer::PartOf(*player, grip) != BodyPart::None) {
            pressedGrip = grip;
            pressedPart = LivePlayer::PartOf(*player, grip);
        } else if (pressed) {
            pressedElement = pressed->Name();
        }
    }
    if (!platform::Input::GetMouseButtonUp(0)) return;
    if (pressedGrip && pressedGrip->control && pressedGrip->control->handle) {
        // The press began a frame before the grip moved; the replay spends that frame too.
        AddWaitUntil(pressTime - platform::Time::deltaTime);
        ScriptStep drag;
        drag.kind = ScriptStep::Kind::Drag;
        drag.part = pressedPart;
        platform::vec3 at = pressedGrip->control->handle->Position();
        drag.to = platform::vec2(at.x, at.y);
        drag.seconds = static_cast<float>(std::max(0.0, now - pressTime));
        script.steps.push_back(drag);
        lastStepEnd = now;
    } else if (!pressedElement.empty()) {
        AddWaitUntil(pressTime - platform::Time::deltaTime);
        ScriptStep tap;
        tap.kind = ScriptStep::Kind::Tap;
        tap.element = pressedElement;
        script.steps.push_back(tap);
        lastStepEnd = now;
    }
    pressedGrip = nullptr;
    pressedElement.clear();
}

PlayScript PlayRecorder::Script() const {
    PlayScript out = script;
    // The verdict of the last submitted pose, if it came.
    std::size_t play = log.Count();
    while (play > log.FirstHeld() && log.At(play - 1).event != PlayEvent::Play) --play;
    for (std::size_t i = play; play > log.FirstHeld() && i < log.Count(); ++i)
        if (const PlayEventLog::Entry* it = &log.At(i); IsResult(it->event)) {
            ScriptStep wait;
            wait.kind = ScriptStep::Kind::WaitFor;
            wait.event = it->event;
            wait.timeout = static_cast<float>(std::max(0.0, it->time - lastStepEnd) + kVerdictMarginSeconds);
            out.steps.push_back(wait);
            break;
        }
    return out;
}

}  // namespace game
