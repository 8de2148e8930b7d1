/*
 * Wires the panel's buttons once, at creation; showing and hiding then only switch its own node on
 * and off. The back button and a tap on the backdrop, which Update finds by raycasting the press,
 * both close it through OnClickBackButton. PlayerPrefsManager holds the sound switch, and the icon
 * merely mirrors it, set on enable and at each toggle.
 */
#include "standard/ui/SettingsScreen.h"

#include "platform/app/Input.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "standard/frame/PlayerPrefsManager.h"
#include "standard/frame/PublishManager.h"

namespace standard {

void SettingsScreen::OnCreate() {
    if (BackButton) BackButton->onClick += [this] { OnClickBackButton(); };
    if (SoundButton) SoundButton->onClick += [this] { OnClickSoundButton(); };
    if (FacebookButton) FacebookButton->onClick += [] { PublishManager::OpenFacebookPage(); };
    if (InstagramButton) InstagramButton->onClick += [] { PublishManager::OpenInstagramPage(); };
    if (TwitterButton) TwitterButton->onClick += [] { PublishManager::OpenTwitterPage(); };
    touchResults.reserve(16);
}

// The template's picture may not match the stored switch (another run turned the sound off); the
// icon shows the switch as it is whenever the panel opens.
void SettingsScreen::OnEnable() {
    if (SoundImage) SoundImage->SetSprite(PlayerPrefsManager::SoundState() ? SoundOn : SoundOff);
}

void SettingsScreen::Update() {
    if (!platform::Input::GetMouseButtonDown(0)) return;
    auto* events = GetScene().GetSystem<platform::EventSystem>();
    if (!events) return;
    events->RaycastAll(platform::Input::MousePosition(), touchResults);
    // Only the first hit is compared, so a backdrop listed behind another node does not close the
    // panel.
    if (!touchResults.empty() && touchResults.front().node && touchResults.front().node->Name() == blindName)
        OnClickBackButton();
}

void SettingsScreen::Show() {
    GetNode().SetActive(true);
}

void SettingsScreen::OnClickBackButton() {
    GetNode().SetActive(false);
}

void SettingsScreen::OnClickSoundButton() {
    bool on = PlayerPrefsManager::SoundState();
    // The icon takes the state about to be stored: with sound on, SoundOff is shown and false is
    // saved.
    if (SoundImage) SoundImage->SetSprite(on ? SoundOff : SoundOn);
    PlayerPrefsManager::SoundState(!on);
}

}  // namespace standard

REGISTER_COMPONENT(standard::SettingsScreen, standard::BaseScreen)
