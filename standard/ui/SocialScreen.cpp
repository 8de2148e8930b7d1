/*
 * Offers a locked character and reports the outcome through two actions. A network button leads to
 * TakeCharacter, which raises TakeAction and starts the routine that stores the unlock, waits and
 * calls Close. The takeCharacter flag ties the steps together: Show clears it, the routine sets
 * it, the back handler checks it and Close passes it to CloseAction.
 */
#include "standard/ui/SocialScreen.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "standard/frame/GameManager.h"
#include "standard/frame/PlayerPrefsManager.h"
#include "standard/frame/PublishManager.h"
#include "standard/frame/SingleInstance.h"
#include "standard/frame/SpriteAtlasManager.h"

namespace standard {

SocialScreen* SocialScreen::Instance = nullptr;

void SocialScreen::OnCreate() {
    // A page that fails to register leaves with its buttons unwired.
    if (!RegisterInstance(*this, Instance)) return;
    if (instagramButton) instagramButton->onClick += [this] { OnClickInstagramButton(); };
    if (facebookButton) facebookButton->onClick += [this] { OnClickFacebookButton(); };
    if (twitterButton) twitterButton->onClick += [this] { OnClickTwitterButton(); };
    if (notNowButton) notNowButton->onClick += [this] { OnClickBackButton(); };
}

void SocialScreen::OnDestroy() {
    GameManager::StopStaticRoutine(grantRoutine);
    ReleaseInstance(*this, Instance);
}

void SocialScreen::Show() {
    // Any state but Lock counts as owned, so the page does not open with nothing left to give.
    if (PlayerPrefsManager::GetCharacterState(characterId) != CharacterState::Lock) {
        PlayerPrefsManager::Social(true);
        return;
    }
    GetNode().SetActive(true);
    if (characterImage && SpriteAtlasManager::Instance)
        characterImage->SetSprite(SpriteAtlasManager::Instance->GetSharkPreview(characterId));
    takeCharacter = false;
}

void SocialScreen::OnClickBackButton() {
    if (!takeCharacter) Close();
}

void SocialScreen::Close() {
    // Raised before the node is hidden; listeners get true after a grant and false after "not
    // now".
    CloseAction.Invoke(takeCharacter);
    GetNode().SetActive(false);
}

// Whatever the network call reports (a page opened, or the internet caution shown), the character is
// granted: the page asks for the follow, it cannot check it.
void SocialScreen::OnClickInstagramButton() {
    PublishManager::OpenInstagramPage();
    TakeCharacter();
}

void SocialScreen::OnClickFacebookButton() {
    PublishManager::OpenFacebookPage();
    TakeCharacter();
}

void SocialScreen::OnClickTwitterButton() {
    PublishManager::OpenTwitterPage();
    TakeCharacter();
}

void SocialScreen::TakeCharacter() {
    TakeAction.Invoke(characterId);
    grantRoutine = GameManager::StartStaticRoutine(TakeCharacterRoutine());
}

platform::Routine SocialScreen::TakeCharacterRoutine() {
    // The unlock and the selection are stored before the wait, so destroying the page during those
    // two seconds cancels only the closing, not the grant.
    PlayerPrefsManager::Social(true);
    takeCharacter = true;
    PlayerPrefsManager::SetCharacterState(characterId, CharacterState::Unlock);
    PlayerPrefsManager::SelectedCharacter(characterId);
    co_await platform::WaitForSeconds{takeCharacterSeconds};
    Close();
}

}  // namespace standard

REGISTER_COMPONENT(standard::SocialScreen, standard::BaseScreen)
