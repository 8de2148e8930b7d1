// The social page: following the app on a social network grants a character. A network button opens
// that network's page (or, offline, the internet caution), then grants the character and closes the page
// 2 seconds later; the grant runs on the game manager, so it finishes while the page is hidden. The back
// key is ignored during a grant.
#pragma once

#include <cstdint>

#include "platform/core/Action.h"
#include "platform/time/Routine.h"
#include "standard/ui/BaseScreen.h"

namespace platform {
class Button;
class Image;
}  // namespace platform

namespace standard {

class SocialScreen : public BaseScreen {
public:
    template <class V>
    void Fields(V& v) {
        v("characterId", characterId);
        v("characterImage", characterImage);
        v("instagramButton", instagramButton);
        v("facebookButton", facebookButton);
        v("twitterButton", twitterButton);
        v("notNowButton", notNowButton);
    }

    /// Scaled seconds between a grant and the page closing.
    static constexpr float takeCharacterSeconds = 2;

    static SocialScreen* Instance;
    static int32_t CharacterId() { return Instance ? Instance->characterId : 0; }

    /// Registers (a second page deactivates its node) and wires the buttons.
    void OnCreate() override;
    /// Also ends a grant in progress: it runs on the game manager, which outlives this page's scene.
    void OnDestroy() override;
    bool HasFrameHooks() const override { return false; }

    void Init() override {}
    /// An owned character: marks the social page done and shows nothing. Else shows the page with the
    /// character's picture.
    void Show() override;
    /// Closes the page unless a grant is in progress.
    void OnClickBackButton() override;
    /// Raises CloseAction with whether the character was taken, then hides the page.
    void Close();
    void OnClickInstagramButton();
    void OnClickFacebookButton();
    void OnClickTwitterButton();

    int32_t characterId = 0;
    platform::Image* characterImage = nullptr;
    platform::Button* instagramButton = nullptr;
    platform::Button* facebookButton = nullptr;
    platform::Button* twitterButton = nullptr;
    platform::Button* notNowButton = nullptr;
    bool takeCharacter = false;
    platform::Action<int32_t> TakeAction;
    platform::Action<bool> CloseAction;
    /// The grant's routine on the game manager while it waits.
    platform::RoutineHandle grantRoutine;

private:
    void TakeCharacter();
    platform::Routine TakeCharacterRoutine();
};

}  // namespace standard
