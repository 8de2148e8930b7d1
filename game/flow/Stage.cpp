/*
 * Prepares a stage for each attempt and hands it to physics. OnCreate searches for most parts
 * once; playerActor, npcActor and superman must come from the template's fields. World keeps the
 * instance and has Init run again at every load, so Init must undo what the last attempt changed.
 */
#include "game/flow/Stage.h"

#include "game/character/ActorNew.h"
#include "game/flow/MainScene.h"
#include "game/goals/CheckPointsSet.h"
#include "game/goals/Item.h"
#include "game/goals/NpcActor.h"
#include "game/goals/Superman.h"
#include "game/goals/Tutorial.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "standard/util/ChasingCameraUnit.h"
#include "standard/util/NodeExtensions.h"

namespace game {

void Stage::OnCreate() {
    checkPointsSet = GetComponentInChildren<CheckPointsSet>();
    items.clear();
    GetNode().GetComponentsInChildren<Item>(items);
    previewActor = nullptr;
    std::vector<ActorNew*> actors;
    GetNode().GetComponentsInChildren<ActorNew>(actors);
    // The preview is the first character found that is not the player.
    for (ActorNew* actor : actors)
        if (actor != playerActor) {
            previewActor = actor;
            break;
        }
    chasingCamera = GetComponentInChildren<standard::ChasingCameraUnit>();
    tutorial = GetComponentInChildren<Tutorial>();
    // Kept because PlayScreen switches this node off at the start click and Init has to switch it
    // on again.
    textBox = GetScene().FindWithTag("TextBox");
}

void Stage::Init() {
    // A template missing a part its kind needs is reported by the content check; here the part is
    // skipped rather than crash the attempt.
    if (playerActor) playerActor->Init();
    // The player is reset first because the check points are set up from it. The preview's offset
    // runs from player to preview: x = 1 and x = 3 give 2.
    if (checkPointsSet && playerActor) {
        checkPointsSet->Init(*playerActor, !kissToClear);
        if (previewActor)
            checkPointsSet->SetPreviewPose(
                *previewActor, previewActor->GetNode().Position() - playerActor->GetNode().Position());
    }
    // The preview shows one pose per attempt: settled now, it costs nothing per frame until the next.
    if (previewActor) previewActor->SettlePose();
    // A negative index means the project has no such layer, and then no layer is changed. The
    // grips and body handle are set last, so UI is the layer they keep.
    int preview = platform::Layers::NameToLayer("Preview"), ui = platform::Layers::NameToLayer("UI");
    if (previewActor && preview >= 0 && ui >= 0) {
        standard::NodeExtensions::SetLayer(previewActor->GetNode(), preview);
        if (previewActor->handlesRoot) standard::NodeExtensions::SetLayer(*previewActor->handlesRoot, ui);
        if (platform::Node* body = previewActor->GetHandle(BodyPart::Body))
            standard::NodeExtensions::SetLayer(*body, ui);
    }
    if (npcActor) npcActor->Init();
    for (Item* item : items) item->Init();
    if (chasingCamera) chasingCamera->Init();
    if (tutorial) {
        // Tests the stored number, not the template: with three templates, stage 4 plays the first
        // one again but without the tutorial.
        if (MainScene::StoredStageNumber() == 1)
            tutorial->Show();
        else
            tutorial->Hide();
    }
    if (superman) superman->Init();
    if (textBox) textBox->SetActive(true);
}

// World raises onPlayStarted after this returns, so the characters are started before any check
// point or stand check.
void Stage::StartPlay() {
    if (playerActor) playerActor->StartPlay();
    if (npcActor) npcActor->StartPlay();
    if (superman) superman->StartCheckPose();
}

}  // namespace game

REGISTER_COMPONENT(game::Stage, Behaviour)
