#include "game/flow/World.h"

#include <string>

#include "game/character/ActorNew.h"
#include "game/flow/Stage.h"
#include "game/goals/CheckPointsSet.h"
#include "game/goals/NpcActor.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/time/Time.h"
#include "standard/util/BehaviourExtensions.h"
#include "standard/util/TimeExtensions.h"

namespace game {

using standard::BehaviourExtensions::RestartRoutine;
using standard::BehaviourExtensions::SafeStopRoutine;

int World::TemplateIndex(int n, int count) {
    // A stored number below 1 cannot come from the game; it still maps onto a template (the
    // remainder is taken non-negative) instead of indexing before the list.
    long long index = (static_cast<long long>(n) - 1) % count;
    return static_cast<int>(index < 0 ? index + count : index);
}

void World::Init(int n) {
    for (auto& [key, cached] : stageCache) cached->GetNode().SetActive(false);
    // The world's own judging routines belong to the attempt that is ending.
    SafeStopRoutine(*this, kissRoutine);
    SafeStopRoutine(*this, standRoutine);
    judged = false;
    kissTime = 0;

    int count = static_cast<int>(stagePrefabs.size());
    if (count == 0) {
        platform::LogError("World: " + GetNode().Path() + ": stagePrefabs is empty; no stage to play");
        stage = nullptr;
        return;
    }
    if (n < 1) platform::LogWarning("World: stage number " + std::to_string(n) + " is below 1");
    int index = TemplateIndex(n, count);
    int key = index + 1;
    if (!stageCache.count(key)) {
        std::string entry = "World: " + GetNode().Path() + ": stagePrefabs[" + std::to_string(index) + "]";
        if (!stagePrefabs[index].IsSet()) {
            platform::LogError(entry + " is not set");
            stage = nullptr;
            return;
        }
        // The template is read now, at the stage's first play; a bad file leaves no stage to play.
        platform::Result<Stage*> source = stagePrefabs[index].Load();
        if (!source) {
            platform::LogError(entry + ": " + source.ErrorMessage());
            stage = nullptr;
            return;
        }
        Stage* made = platform::Instantiate(*source.Value(), &GetNode(), true);
        if (!made) {
            stage = nullptr;
            return;
        }
        stageCache[key] = made;
    }
    stage = stageCache[key];
    stage->GetNode().SetActive(true);
    standard::BehaviourExtensions::DelayExecute(
        *this, kInitStageDelay, [this] { InitStage(); }, false);
    successEffect = stage->victoryEffect;
    if (previewCamera)
        if (auto* camera = previewCamera->GetComponent<platform::Camera>())
            camera->orthographicSize = stage->cameraSize;
    // Wiring makes handlers (allocations); a restart of the stage just played needs none of it.
    if (stage != wiredStage) WireClearMode();
    if (kissSuccessEffect) kissSuccessEffect->SetActive(false);
    if (successEffect) successEffect->SetActive(false);
    onStageLoaded(n);
}

void World::WireClearMode() {
    wiredStage = stage;
    onPlayStarted.Clear();

    ActorNew* player = stage->playerActor;
    if (stage->kissToClear) {
        if (player) {
            player->onContactBegin = [this](ActorNew* actor, platform::vec3 at) {
                OnContactBegin(actor, at);
            };
            player->onContactEnd = [this] { OnContactEnd(); };
            player->onNoContactTimeout = [this] { Fail(); };
        }
    } else if (stage->standToClear) {
        onPlayStarted = [this] { StartStandCheck(); };
    } else if (CheckPointsSet* set = stage->checkPointsSet) {
        onPlayStarted = [set] { set->StartCheck(); };
        // Forwarded rather than copied, so the world's subscribers at the time of the raise hear it.
        set->onProgress = [this](float progress) { onProgress(progress); };
        set->onClear = [this] { onClear(); };
        set->onFail = [this] { Fail(); };
    }
}

Stage* World::SetStageInstance(int key, Stage& instance) {
    Stage*& slot = stageCache[key];
    Stage* before = slot;
    slot = &instance;
    if (stage == before) stage = nullptr;
    wiredStage = nullptr;  // the new instance may take the old one's address
    return before;
}

ActorNew* World::GetPlayerActor() const {
    return stage ? stage->playerActor : nullptr;
}

ActorNew* World::LivePreviewActor() const {
    return stage ? stage->previewActor : nullptr;
}

void World::StartPlay() {
    if (!stage) return;
    stage->StartPlay();
    onPlayStarted();
}

void World::InitStage() {
    if (stage) stage->Init();
}

void World::OnContactBegin(ActorNew*, platform::vec3 position) {
    if (judged) return;
    contactPosition = position;
    RestartRoutine(*this, kissRoutine, KissFillRoutine());
}

void World::OnContactEnd() {
    if (judged) return;
    RestartRoutine(*this, kissRoutine, KissDecayRoutine());
}

void World::Fail() {
    if (judged) return;
    judged = true;
    onFail();
}

void World::RaiseClear() {
    judged = true;
    onClear();
}

void World::StartStandCheck() {
    RestartRoutine(*this, standRoutine, StandCheckRoutine());
}

// The kiss and stand judges run at physics steps and add the step's length, so the same pose is judged
// the same at any frame rate. Sums of steps land a hair off the thresholds; this much counts as on them.
constexpr float kStepSumSlack = 1e-4f;

platform::Routine World::KissFillRoutine() {
    for (bool first = true;; first = false) {
        if (!first) kissTime += platform::Time::fixedDeltaTime;
        if (kissTime + kStepSumSlack < clearTime) {
            onProgress(kissTime / clearTime);
            co_await standard::TimeExtensions::PhysicsStepWait();
            continue;
        }
        kissTime = clearTime;
        onProgress(1);
        if (kissSuccessEffect) {
            kissSuccessEffect->SetPosition(contactPosition);
            kissSuccessEffect->SetActive(true);
        }
        RaiseClear();
        if (ActorNew* player = GetPlayerActor()) player->StopAllRoutines();
        co_return;
    }
}

platform::Routine World::KissDecayRoutine() {
    for (bool first = true;; first = false) {
        if (!first) kissTime -= platform::Time::fixedDeltaTime;
        if (kissTime > kStepSumSlack) {
            onProgress(kissTime / clearTime);
            co_await standard::TimeExtensions::PhysicsStepWait();
            continue;
        }
        kissTime = 0;
        onProgress(0);
        co_return;
    }
}

bool World::IsUpright(const platform::Node& body) {
    return body.Up().y > kUprightCosine;
}

platform::Routine World::StandCheckRoutine() {
    using standard::TimeExtensions::PhysicsSteps;
    const int clearSteps = PhysicsSteps(clearTime), maxSteps = PhysicsSteps(kStandMaxTime);
    int standSteps = 0;  // net steps standing: upright counts up, down counts down
    ActorNew* player = GetPlayerActor();
    NpcActor* npc = stage ? stage->npcActor : nullptr;
    if (!npc) platform::LogWarning("World: the stand stage has no npcActor; it cannot be cleared");
    // Cleared only when the net standing time goes past clearTime before maxTime (reaching exactly
    // clearTime as time runs out is no clear: the hold never exceeded the time needed), and both are
    // still upright when the time is up: a figure that stood long enough but is falling, or lies with
    // its head propped up on the other, is no clear. Judged at every physics step from the pose that
    // step made, so the frame rate does not enter.
    bool exceeded = false, standing = false;
    onProgress(0);
    for (int steps = 1; steps <= maxSteps; ++steps) {
        co_await standard::TimeExtensions::PhysicsStepWait();
        if (player) player->UpdateStanding();
        if (npc) npc->UpdateStanding();
        standing = player && player->isStanding && npc && npc->isStanding;
        standSteps += standing ? 1 : -1;
        if (steps < maxSteps && standSteps > clearSteps) exceeded = true;
        onProgress(exceeded ? 1.0f : float(standSteps) / float(clearSteps));
    }
    bool upright = player && IsUpright(player->GetNode()) && npc && IsUpright(npc->GetNode());
    if (exceeded && standing && upright)
        RaiseClear();
    else
        Fail();
    if (player) player->StopAllRoutines();
}

}  // namespace game

REGISTER_COMPONENT(game::World, Behaviour)
