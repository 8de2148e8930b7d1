// The app-wide overlay canvas: the start-up logo, a full-screen input blind, the caution, internet
// caution, rate-app and exit dialogs, and conversions between world, canvas and screen positions (the
// overlay is a screen-space canvas, where a UI element's world position is its screen position in
// pixels). The back key reaches it first: it closes the topmost of internet caution, caution and the
// rate-app screen.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Action.h"
#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"

namespace platform {
class Camera;
class CanvasScaler;
class Node;
class RectTransform;
}  // namespace platform

namespace standard {

class CautionScreen;
class LogoScreen;
class RateAppScreen;

class CommonUI : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("canvasPosReference", canvasPosReference);
        v("blind", blind);
        v("logoScreen", logoScreen);
        v("preloadObjects", preloadObjects);
        v("cautionScreen", cautionScreen);
        v("internetCautionScreen", internetCautionScreen);
        v("rateAppScreen", rateAppScreen);
        v("exitScreen", exitScreen);
    }

    static constexpr const char* adCautionHead = "Is there no advertising?";
    static constexpr const char* adCautionBody = "Sorry, Ad inventory is missing";
    static constexpr const char* forceUpdateHead = "New version available";
    static constexpr const char* forceUpdateBody = "Please, update app to new version";
    static constexpr const char* exitHead = "Quit {0}?";
    static constexpr const char* exitBody = "Would you like to quit the game?";

    static CommonUI* Instance;

    /// Registers (a later overlay deactivates its node), takes the game manager's back key and the
    /// publishing manager's offline caution, hands the logo's end to the game manager, shows the logo,
    /// creates the preload objects and hides the blind.
    void OnCreate() override;
    /// Deactivates the preload objects again.
    void Start() override;
    /// A destroyed overlay leaves no dangling Instance (a scene unloaded in tests or tools).
    void OnDestroy() override;
    bool HasFrameHooks() const override { return false; }

    static platform::CanvasScaler* CanvasScaler();
    /// Reference width × screen height ÷ screen width: the canvas height at the reference width.
    static float CanvasHeight();
    static platform::vec2 RectSize();
    static platform::vec2 Size();
    static void ShowBlind();
    static void HideBlind();
    static void ShowCautionScreen(const std::string& head, const std::string& body);
    /// Only with a network connection.
    static void ShowAdCautionScreen();
    static void ShowInternetCautionScreen();
    /// A dialog that cannot be dismissed: OK opens the store page and shows it again.
    static void ShowForceUpdateScreen();
    static void ShowRateAppScreen(std::function<void()> notNowAction = nullptr);
    static void ShowExitScreen();
    /// The exit dialog's head for `productName` ("Quit Limber?").
    static std::string ExitHead(const std::string& productName);

    /// Closes the topmost of internet caution, caution and the rate-app screen; false when none shows.
    bool OnClickBackButton();

    /// Screen position of `worldPos` through the main camera, in the overlay's anchored coordinates;
    /// (0, 0) without a main camera.
    static platform::vec2 WorldToCanvasPos(platform::vec3 worldPos);
    static platform::vec3 CanvasToWorldPos(platform::vec2 canvasPos);
    /// `rectTrans`'s position in the anchored coordinates of its own canvas.
    static platform::vec2 GetStandardCanvasPos(const platform::RectTransform& rectTrans);
    static platform::vec2 GetCanvasPosByScreenPos(platform::vec3 screenPos);
    static platform::vec3 GetScreenPosByCanvasPos(platform::vec2 canvasPos);
    /// Forgets the cached main camera (a new scene in tests).
    static void ResetRunState();

    platform::CanvasScaler* canvasScaler = nullptr;
    platform::RectTransform* rectTrans = nullptr;
    platform::RectTransform* canvasPosReference = nullptr;
    platform::Node* blind = nullptr;
    LogoScreen* logoScreen = nullptr;
    std::vector<platform::Node*> preloadObjects;
    CautionScreen* cautionScreen = nullptr;
    CautionScreen* internetCautionScreen = nullptr;
    RateAppScreen* rateAppScreen = nullptr;
    CautionScreen* exitScreen = nullptr;

private:
    platform::ActionToken backKeyToken = 0;
    platform::ActionToken offlineToken = 0;

private:
    void OnClickForceUpdateOkButton();
    static platform::Camera* mainCamera;
};

}  // namespace standard
