#include "game/flow/PlayScreen.h"

#include "game/flow/KissGauge.h"
// #include "platform/anim/Animator.h"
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
    // if (startButtonAni) startButtonAni->SetTrigger("End");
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
