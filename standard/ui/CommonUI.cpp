/*
 * Holds the app-wide overlay and routes outside events to its dialogs, mostly through static
 * functions that act on the registered instance, so an overlay must be registered before they are
 * used. Creation subscribes to the back key and offline actions and shows the logo; destruction
 * unsubscribes. The position conversions share one probe element: they place it in one coordinate
 * system and read it back in another, so each conversion overwrites the place the last one left.
 */
#include "standard/ui/CommonUI.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/system/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "standard/frame/DeviceManager.h"
#include "standard/frame/GameManager.h"
#include "standard/frame/PublishManager.h"
#include "standard/frame/SingleInstance.h"
#include "standard/ui/CautionScreen.h"
#include "standard/ui/LogoScreen.h"
#include "standard/ui/RateAppScreen.h"

namespace standard {

CommonUI* CommonUI::Instance = nullptr;
platform::Camera* CommonUI::mainCamera = nullptr;

void CommonUI::OnCreate() {
    // A rejected overlay stops here: it never subscribes, and its tokens stay 0.
    if (!RegisterInstance(*this, Instance)) return;
    canvasScaler = GetComponent<platform::CanvasScaler>();
    rectTrans = GetComponent<platform::RectTransform>();
    // The device's canvas conversions measure against this overlay.
    DeviceManager::SetCommonCanvas(rectTrans, canvasScaler);
    backKeyToken = GameManager::OverlayBackKeyAction += [this](bool& handled) {
        // A press that another listener has already handled closes nothing here and stays marked
        // as handled.
        if (!handled) handled = OnClickBackButton();
    };
    offlineToken = PublishManager::OfflineAction += [] { ShowInternetCautionScreen(); };
    if (logoScreen) {
        // Subscribed before the logo is activated, so the listener is in place before this
        // activation can lead to the logo's end.
        logoScreen->DeactivateAction += [] { GameManager::LogoScreenEnded(); };
        logoScreen->GetNode().SetActive(true);
    } else {
        platform::LogError(GetNode().Path() + ": CommonUI: no logo screen");
    }
    // These stay active until Start switches them off, which gives them their creation ahead of
    // first use.
    for (platform::Node* node : preloadObjects)
        if (node) node->SetActive(true);
    if (blind) blind->SetActive(false);
}

void CommonUI::Start() {
    if (Instance != this) return;
    for (platform::Node* node : preloadObjects)
        if (node) node->SetActive(false);
}

void CommonUI::OnDestroy() {
    GameManager::OverlayBackKeyAction -= backKeyToken;
    PublishManager::OfflineAction -= offlineToken;
    // Only the registered overlay may clear the shared camera and canvas; a rejected duplicate
    // going away must not wipe those of the live one.
    if (!ReleaseInstance(*this, Instance)) return;
    mainCamera = nullptr;
    DeviceManager::SetCommonCanvas(nullptr, nullptr);
}

platform::CanvasScaler* CommonUI::CanvasScaler() {
    return Instance->canvasScaler;
}

float CommonUI::CanvasHeight() {
    float referenceWidth = Instance->canvasScaler ? Instance->canvasScaler->referenceResolution.x : 0;
    if (platform::Screen::width <= 0) return 0;
    // A reference width of 720 on a 1080 by 1920 screen gives 720 * 1920 / 1080 = 1280. The casts
    // avoid integer division.
    return referenceWidth * float(platform::Screen::height) / float(platform::Screen::width);
}

platform::vec2 CommonUI::RectSize() {
    return Instance->rectTrans->GetRect().size;
}
platform::vec2 CommonUI::Size() {
    return Instance->rectTrans->SizeDelta();
}

void CommonUI::ShowBlind() {
    if (Instance->blind) Instance->blind->SetActive(true);
}

void CommonUI::HideBlind() {
    if (Instance->blind) Instance->blind->SetActive(false);
}

void CommonUI::ShowCautionScreen(const std::string& head, const std::string& body) {
    Instance->cautionScreen->Show(head, body);
}

void CommonUI::ShowAdCautionScreen() {
    if (!DeviceManager::InternetEnabled()) return;
    Instance->cautionScreen->Show(std::string(adCautionHead), std::string(adCautionBody));
}

void CommonUI::ShowInternetCautionScreen() {
    // The body defaults to no text as well, so both text nodes are switched off, and with the
    // callbacks cleared OK only closes the dialog.
    Instance->internetCautionScreen->Show(std::nullopt);
}

void CommonUI::ShowForceUpdateScreen() {
    CommonUI* self = Instance;
    self->cautionScreen->Show(std::string(forceUpdateHead), std::string(forceUpdateBody),
                              [self] { self->OnClickForceUpdateOkButton(); });
}

void CommonUI::OnClickForceUpdateOkButton() {
    PublishManager::OpenProductPage();
    // The dialog hid itself before calling back, so it has to be shown again here. This replaces
    // the stored OK callback while it is running, which works because the click handler runs a
    // copy.
    ShowForceUpdateScreen();
}

void CommonUI::ShowRateAppScreen(std::function<void()> notNowAction) {
    Instance->rateAppScreen->Show(std::move(notNowAction));
}

std::string CommonUI::ExitHead(const std::string& productName) {
    std::string head = exitHead;
    // In "Quit {0}?" the placeholder is found at 5 and its three characters are replaced. The
    // constant must keep "{0}", since replace throws when find reports no match.
    head.replace(head.find("{0}"), 3, productName);
    return head;
}

void CommonUI::ShowExitScreen() {
    // No has no callback and only closes the dialog; OK quits the application.
    Instance->exitScreen->Show(
        ExitHead(platform::Application::ProductName()), std::string(exitBody),
        [] { GameManager::QuitApplication(); }, nullptr, true);
}

bool CommonUI::OnClickBackButton() {
    if (internetCautionScreen && internetCautionScreen->GetNode().ActiveInHierarchy()) {
        internetCautionScreen->OnClickOkButton();
        return true;
    }
    if (cautionScreen && cautionScreen->GetNode().ActiveInHierarchy()) {
        // The key counts as a press of OK, callback included. During a forced update it therefore
        // opens the product page and the dialog comes back.
        cautionScreen->OnClickOkButton();
        return true;
    }
    if (rateAppScreen && rateAppScreen->GetNode().ActiveInHierarchy()) {
        rateAppScreen->OnClickBackButton();
        return true;
    }
    return false;
}

platform::vec2 CommonUI::WorldToCanvasPos(platform::vec3 worldPos) {
    // The cached camera is looked up again once it stops drawing: each stage brings its own main camera,
    // and a stage that is switched off must not project for the live one.
    const auto& cameras = platform::Camera::AllCameras();
    // The cached pointer is only compared here; it is not used for projection unless it is found
    // among the current cameras.
    if (!mainCamera || std::find(cameras.begin(), cameras.end(), mainCamera) == cameras.end())
        mainCamera = platform::Camera::Main();
    if (!mainCamera) return platform::vec2(0);
    return GetCanvasPosByScreenPos(mainCamera->WorldToScreenPoint(worldPos));
}

platform::vec3 CommonUI::CanvasToWorldPos(platform::vec2 canvasPos) {
    platform::RectTransform* probe = Instance->canvasPosReference;
    probe->SetAnchoredPosition(canvasPos);
    return probe->GetNode().Position();
}

platform::vec2 CommonUI::GetStandardCanvasPos(const platform::RectTransform& target) {
    platform::RectTransform* probe = Instance->canvasPosReference;
    platform::Node& probeNode = probe->GetNode();
    auto* canvas = target.GetComponentInParent<platform::Canvas>();
    platform::Node* parent = canvas                ? &canvas->GetNode()
                             : Instance->rectTrans ? &Instance->rectTrans->GetNode()
                                                   : nullptr;
    // Without a canvas above the target, the overlay serves as the parent. The probe is positioned
    // after it is reparented, so its anchored position is then read relative to the target's
    // canvas.
    probeNode.SetParent(parent, true);
    probeNode.SetPosition(target.GetNode().Position());
    platform::vec2 anchored = probe->AnchoredPosition();
    // The probe goes back under the overlay because the other conversions read its coordinates
    // there.
    probeNode.SetParent(Instance->rectTrans ? &Instance->rectTrans->GetNode() : nullptr, true);
    return anchored;
}

platform::vec2 CommonUI::GetCanvasPosByScreenPos(platform::vec3 screenPos) {
    platform::RectTransform* probe = Instance->canvasPosReference;
    // Only x and y come from the screen point; the probe keeps its own depth.
    probe->GetNode().SetPosition(platform::vec3(screenPos.x, screenPos.y, probe->GetNode().Position().z));
    return probe->AnchoredPosition();
}

platform::vec3 CommonUI::GetScreenPosByCanvasPos(platform::vec2 canvasPos) {
    return CanvasToWorldPos(canvasPos);
}

void CommonUI::ResetRunState() {
    // Makes the next WorldToCanvasPos look up the main camera afresh.
    mainCamera = nullptr;
}

}  // namespace standard

REGISTER_COMPONENT(standard::CommonUI, Behaviour)
