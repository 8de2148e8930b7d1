#include "game/flow/PlayScreen.h"

#include "game/character/IKHandleUI.h"
#include "game/flow/KissGauge.h"
#include "game/flow/MainScene.h"
#include "game/flow/MainUI.h"
#include "platform/anim/Animator.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"

namespace game {

void PlayScreen::OnCreate() {
    // The gauge starts hidden in content, so inactive nodes are searched too.
    kissGauge = GetComponentInChildren<KissGauge>(true);
    if (startButton) startButton->onClick += [this] { OnClickStartButton(); };
    if (hintButton) hintButton->onClick += [this] { OnClickHintButton(); };
    // The grips raise one release event for the whole program; each live play screen listens to it
    // for its own scene until it goes away.
    releaseToken = IKHandleUI::onAnyRelease += [scene = &GetScene()] { OnGripReleased(*scene); };
}

void PlayScreen::OnDestroy() {
    IKHandleUI::onAnyRelease -= releaseToken;
}

void PlayScreen::OnGripReleased(platform::Scene& scene) {
    if (playerMove) return;
    playerMove = true;
    platform::Node* root = scene.FindWithTag("MainScene");
    MainScene* mainScene = root ? root->GetComponent<MainScene>() : nullptr;
    if (!mainScene || !mainScene->ui) return;
    if (PlayScreen* play = mainScene->ui->GetScreen<PlayScreen>()) play->ShowStartButton();
}

void PlayScreen::Init() {
    playerMove = false;
    if (preview) preview->SetActive(false);
    if (hintButton) hintButton->GetNode().SetActive(true);
    if (startButton) startButton->GetNode().SetActive(false);
}

void PlayScreen::Show() {
    GetNode().SetActive(true);
}

void PlayScreen::OnClickStartButton() {
    if (startButtonAni) startButtonAni->SetTrigger("End");
    onStartButton();
    if (kissGauge) kissGauge->GetNode().SetActive(true);
    if (hintButton) hintButton->GetNode().SetActive(false);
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
