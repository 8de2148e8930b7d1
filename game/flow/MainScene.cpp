/*
 * Runs the round: title, play, verdict, and back to the title. Start wires the screens, world and
 * overlays together, and InitRoutine sets up the first round a frame later. StartGame opens play;
 * the world's clear or fail event then plays an overlay, whose next action calls Restart. judged
 * lets one verdict through per round, and the stored stage number is what carries a clear over to
 * the next Init.
 */
#include "game/flow/MainScene.h"

#include <limits>
#include <string>

#include "game/character/ActorNew.h"
#include "game/flow/IrisFailed.h"
#include "game/flow/IrisFinish.h"
#include "game/flow/KissGauge.h"
#include "game/flow/LoseScreen.h"
#include "game/flow/MainUI.h"
#include "game/flow/PlayScreen.h"
#include "game/flow/TitleScreen.h"
#include "game/flow/WinScreen.h"
#include "game/flow/World.h"
#include "platform/analytics/Analytics.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"

namespace game {

int MainScene::StoredStageNumber() {
    // Gives 1 when no number has been stored yet.
    return platform::SettingsStore::Shared().GetInt(kStageNumKey, 1);
}

void MainScene::OnCreate() {
    platform::Analytics::Initialize();
    world = GetComponentInChildren<World>();
    ui = GetComponentInChildren<MainUI>();
}

void MainScene::Start() {
    TitleScreen* title = ui ? ui->GetScreen<TitleScreen>() : nullptr;
    PlayScreen* play = ui ? ui->GetScreen<PlayScreen>() : nullptr;
    if (title) title->onStartButton += [this] { StartGame(); };
    // Assigned, not added: this replaces whatever handler was there, unlike the += subscriptions
    // around it.
    if (play && world) play->onStartButton = [w = world] { w->StartPlay(); };
    if (world && play && play->kissGauge)
        world->onProgress += [g = play->kissGauge](float p) { g->SetProgress(p); };
    if (world) {
        world->onClear += [this] { OnStageClear(); };
        world->onFail += [this] { OnStageFail(); };
    }
    if (WinScreen* win = ui ? ui->GetScreen<WinScreen>() : nullptr)
        win->onNextButton += [this] { Restart(); };
    if (LoseScreen* lose = ui ? ui->GetScreen<LoseScreen>() : nullptr)
        lose->onNextButton += [this] { Restart(); };
    if (irisFailed) irisFailed->NextButtonAction += [this] { Restart(); };
    if (irisFinish) irisFinish->NextButtonAction += [this] { Restart(); };
    StartRoutine(InitRoutine());
}

platform::Routine MainScene::InitRoutine() {
    // Put off by a frame, so Init runs after Start has returned, with the handlers wired.
    co_await platform::NextFrame{};
    Init();
    if (ui) ui->ShowScreen<TitleScreen>();
}

void MainScene::Init() {
    // Opens the new round to a verdict; without it, OnStageClear and OnStageFail would return at
    // once after the first round.
    judged = false;
    GetScene().FlushAfterFrame();  // a clear's stage number, if still queued, before it is read
    if (world) world->Init(StoredStageNumber());
    if (ui) ui->Init();
    if (PlayScreen* play = ui ? ui->GetScreen<PlayScreen>() : nullptr) play->InitGauge();
}

void MainScene::StartGame() {
    if (!ui) return;
    if (TitleScreen* title = ui->GetScreen<TitleScreen>()) title->Hide();
    ui->ShowScreen<PlayScreen>();
    if (ActorNew* player = world ? world->GetPlayerActor() : nullptr) player->ShowHandles();
}

void MainScene::Restart() {
    Init();
    if (ui) ui->ShowScreen<TitleScreen>();
}

void MainScene::OnStageClear() {
    // The first verdict of a round counts; a later clear or fail before the next Init is ignored,
    // so the number can't go up twice.
    if (judged) return;
    judged = true;
    // Both numbers are fixed now and captured by value. A clear of stage 4 reports "Stage 4" and
    // stores 5.
    int n = StoredStageNumber();
    // The largest number stays where it is rather than wrap to a negative one.
    int next = n < std::numeric_limits<int>::max() ? n + 1 : n;
    // Both writes wait on the disk (the store syncs its commit), so they run once the frame that shows
    // the clear is drawn; the scene runs them sooner if it goes first.
    GetScene().RunAfterFrame([n, next] {
        (void)platform::Analytics::SendProgressionEvent(platform::ProgressionStatus::Complete,
                                                        "Stage " + std::to_string(n));
        (void)platform::SettingsStore::Shared().SetInt(kStageNumKey, next);
    });
    if (world && world->successEffect) world->successEffect->SetActive(true);
    if (PlayScreen* play = ui ? ui->GetScreen<PlayScreen>() : nullptr) play->Hide();
    if (irisFinish) irisFinish->PlayAni();
}

// A fail leaves the stored number alone, so Restart sets up the same stage number again.
void MainScene::OnStageFail() {
    if (judged) return;
    judged = true;
    if (PlayScreen* play = ui ? ui->GetScreen<PlayScreen>() : nullptr) play->Hide();
    if (irisFailed) irisFailed->PlayAni();
}

}  // namespace game

REGISTER_COMPONENT(game::MainScene, Behaviour)
