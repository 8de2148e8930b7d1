/*
 * Runs the page on which the player poses. A grip press copies the live pose, the release pushes
 * that copy on the undo stack if the pose has changed, and the undo button pops it. The first
 * release after Init also brings up the start button, whose click ends the undo history and raises
 * onStartButton. Init must run before each attempt to reset these; the gauge has its own
 * InitGauge.
 */
#include "game/flow/PlayScreen.h"

#include <string>

#include "game/character/ActorNew.h"
#include "game/character/IKHandleUI.h"
#include "game/flow/KissGauge.h"
#include "game/flow/MainScene.h"
#include "game/flow/MainUI.h"
#include "game/flow/World.h"
#include "platform/anim/Animator.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace game {

void PlayScreen::OnCreate() {
    // The gauge starts hidden in content, so inactive nodes are searched too.
    kissGauge = GetComponentInChildren<KissGauge>(true);
    if (startButton) startButton->onClick += [this] { OnClickStartButton(); };
    if (hintButton) hintButton->onClick += [this] { OnClickHintButton(); };
    // The grips raise one release event for the whole program; each live play screen listens to it
    // for its own scene until it goes away.
    releaseToken = IKHandleUI::onAnyRelease += [scene = &GetScene()] { OnGripReleased(*scene); };
    if (undoButton) undoButton->onClick += [this] { OnClickUndoButton(); };
    pressToken = IKHandleUI::onAnyPress += [this] { OnGripPressed(); };
    undoReleaseToken = IKHandleUI::onAnyRelease += [this] { OnGripReleasedForUndo(); };
}

// The grip events are static and outlive this screen, and their handlers hold its address or its
// scene's, so a token left in place would let a later drag call into destroyed objects.
void PlayScreen::OnDestroy() {
    IKHandleUI::onAnyRelease -= releaseToken;
    IKHandleUI::onAnyPress -= pressToken;
    IKHandleUI::onAnyRelease -= undoReleaseToken;
}

namespace {

// Looked up at each use and not kept, because the world changes its stage, and the player with it.
// Null when the tagged node, its MainScene, the world or the stage is missing.
ActorNew* LivePlayerOf(platform::Scene& scene) {
    platform::Node* root = scene.FindWithTag("MainScene");
    MainScene* mainScene = root ? root->GetComponent<MainScene>() : nullptr;
    return mainScene && mainScene->world ? mainScene->world->GetPlayerActor() : nullptr;
}

}  // namespace

void PlayScreen::OnGripPressed() {
    // The event comes from grips anywhere in the program, so a hidden page ignores it; pressed
    // then stays false and the matching release records nothing.
    ActorNew* player = GetNode().ActiveInHierarchy() ? LivePlayerOf(GetScene()) : nullptr;
    pressed = player != nullptr;
    if (player) pressedPose = HandlePose::Of(*player);
}

void PlayScreen::OnGripReleasedForUndo() {
    if (!pressed) return;
    pressed = false;
    ActorNew* player = LivePlayerOf(GetScene());
    // A press and release that left the pose as it was adds no undo step.
    if (!player || HandlePose::Of(*player).SameAs(pressedPose)) return;
    // The pose from before the drag is stored: dragging from A to B to C leaves A, B, so the first
    // undo restores B and the second A.
    poseHistory.push_back(pressedPose);
    if (undoButton && poseUndo) undoButton->GetNode().SetActive(true);
}

void PlayScreen::OnClickUndoButton() {
    ActorNew* player = LivePlayerOf(GetScene());
    if (player && !poseHistory.empty()) {
        poseHistory.back().ApplyTo(*player);
        poseHistory.pop_back();
    }
    if (undoButton && poseHistory.empty()) undoButton->GetNode().SetActive(false);
}

void PlayScreen::OnGripReleased(platform::Scene& scene) {
    if (playerMove) return;
    // Set before the lookup, so later releases return at the check above until an Init clears the
    // flag.
    playerMove = true;
    platform::Node* root = scene.FindWithTag("MainScene");
    MainScene* mainScene = root ? root->GetComponent<MainScene>() : nullptr;
    if (!mainScene || !mainScene->ui) return;
    if (PlayScreen* play = mainScene->ui->GetScreen<PlayScreen>()) play->ShowStartButton();
}

void PlayScreen::Init() {
    // Goes together with hiding the start button below: were the flag left true, no release would
    // show the button again.
    playerMove = false;
    poseHistory.clear();
    pressed = false;
    if (undoButton) undoButton->GetNode().SetActive(false);
    if (preview) preview->SetActive(false);
    if (hintButton) hintButton->GetNode().SetActive(true);
    if (startButton) startButton->GetNode().SetActive(false);
    if (stageNumber) stageNumber->SetText("Stage " + std::to_string(MainScene::StoredStageNumber()));
}

void PlayScreen::Show() {
    GetNode().SetActive(true);
}

void PlayScreen::OnClickStartButton() {
    // The start button is not switched off here, since its node must stay active for the "End"
    // animation to play.
    if (startButtonAni) startButtonAni->SetTrigger("End");
    onStartButton();
    if (kissGauge) kissGauge->GetNode().SetActive(true);
    if (hintButton) hintButton->GetNode().SetActive(false);
    // The pose is submitted: nothing left to undo in this attempt.
    if (undoButton) undoButton->GetNode().SetActive(false);
    poseHistory.clear();
    if (platform::Node* textBox = GetScene().FindWithTag("TextBox")) textBox->SetActive(false);
}

void PlayScreen::OnClickHintButton() {
    if (hintButton) hintButton->GetNode().SetActive(false);
    if (preview) preview->SetActive(true);
}

void PlayScreen::ShowStartButton() {
    if (startButton) startButton->GetNode().SetActive(true);
}

void PlayScreen::InitGauge() {
    if (!kissGauge) return;
    kissGauge->Init();
    kissGauge->GetNode().SetActive(false);
}

}  // namespace game

REGISTER_COMPONENT(game::PlayScreen, standard::BaseScreen)
