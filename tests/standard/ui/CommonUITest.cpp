// The common overlay of the real frame: its position conversions, the device's canvas conversions
// measured against it, the input blind and the preload objects.
#include "standard/ui/CommonUI.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "standard/frame/DeviceManager.h"
#include "standard/frame/GameManager.h"
#include "standard/frame/PlayerPrefsManager.h"
#include "standard/frame/PublishManager.h"
#include "standard/frame/SoundManager.h"
#include "standard/ui/CautionScreen.h"
#include "tests/standard/frame/FrameSceneFixture.h"
#include "tests/support/ExpectNear.h"

namespace {

using platform::vec2;
using platform::vec3;
using standard::CommonUI;
using standard::DeviceManager;

class CommonUITest : public limber::testing::FrameSceneFixture {
protected:
    void TearDown() override {
        platform::Screen::width = 540;
        platform::Screen::height = 960;
        FrameSceneFixture::TearDown();
    }
    static void ExpectNear2(vec2 a, vec2 b, float eps = 0.01f) {
        EXPECT_NEAR(a.x, b.x, eps);
        EXPECT_NEAR(a.y, b.y, eps);
    }
};

TEST_F(CommonUITest, TheDevicesCanvasConversionsMeasureAgainstTheFramesOverlay) {
    // A tall phone: the 1080-wide reference canvas is 2160 high on 540 x 1080 pixels.
    platform::Screen::width = 540;
    platform::Screen::height = 1080;
    platform::Node& frame = LoadFrame();
    Step();
    EXPECT_NEAR(DeviceManager::ConvertCanvasToScreenX(1080), 540, 0.01f);
    EXPECT_NEAR(DeviceManager::ConvertCanvasToScreenY(2160), 1080, 0.01f);
    EXPECT_NEAR(DeviceManager::ConvertScreenToCanvas(270), 540, 0.01f);
    EXPECT_NEAR(DeviceManager::ScaleCanvasLengthReferenceToDevice(1920), 2160, 0.01f);
    // Once the overlay is gone the screen itself is the canvas again.
    scene.DestroyImmediate(CommonUI::Instance->GetNode());
    (void)frame;
    EXPECT_EQ(CommonUI::Instance, nullptr);
    EXPECT_NEAR(DeviceManager::ConvertCanvasToScreenX(1080), 1080, 0.01f);
}

TEST_F(CommonUITest, PositionsConvertBetweenScreenWorldAndCanvas) {
    platform::Node& cameraNode = scene.CreateNode("Camera");
    cameraNode.SetTag("MainCamera");
    cameraNode.SetPosition({0, 0, -10});
    auto& camera = cameraNode.AddComponent<platform::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 5;
    LoadFrame();
    Step();
    // Canvas coordinates are the overlay's anchored ones: 1080 x 1920 about its centre, on 540 x 960.
    ExpectNear2(CommonUI::GetCanvasPosByScreenPos({270, 480, 0}), {0, 0});
    ExpectNear2(CommonUI::GetCanvasPosByScreenPos({540, 960, 0}), {540, 960});
    ExpectNear2(CommonUI::GetCanvasPosByScreenPos({0, 240, 0}), {-540, -480});
    ExpectNear2(vec2(CommonUI::GetScreenPosByCanvasPos({540, -960})), {540, 0});
    ExpectNear2(vec2(CommonUI::CanvasToWorldPos({0, 0})), {270, 480});
    ExpectNear2(CommonUI::WorldToCanvasPos({0, 5, 0}), {0, 960});
    ExpectNear2(CommonUI::WorldToCanvasPos({-2.5f, -2.5f, 0}), {-540 * 2.5f / (5 * 0.5625f), -480});
    // An element of another canvas, measured in the overlay's coordinates.
    auto* caution = CommonUI::Instance->cautionScreen->GetComponent<platform::RectTransform>();
    ASSERT_NE(caution, nullptr);
    ExpectNear2(CommonUI::GetStandardCanvasPos(*caution), vec2(caution->AnchoredPosition()));
}

TEST_F(CommonUITest, ConversionsFollowTheLiveCameraAndMeasureAnElementOnItsOwnCanvas) {
    auto makeCamera = [&](const char* name, float x) -> platform::Node& {
        platform::Node& node = scene.CreateNode(name);
        node.SetTag("MainCamera");
        node.SetPosition({x, 0, -10});
        auto& camera = node.AddComponent<platform::Camera>();
        camera.orthographic = true;
        camera.orthographicSize = 5;
        return node;
    };
    platform::Node& first = makeCamera("First", 0);
    LoadFrame();
    Step();
    ExpectNear2(CommonUI::WorldToCanvasPos({0, 5, 0}), {0, 960});
    // The next stage's camera takes over once the first stops drawing.
    first.SetActive(false);
    makeCamera("Second", 1);
    ExpectNear2(CommonUI::WorldToCanvasPos({1, 5, 0}), {0, 960});

    // A pixel canvas (no scaler) beside the overlay: an element two levels down is measured on it, and
    // the overlay's own conversions are unchanged afterwards.
    platform::Node& other = scene.CreateNode("Other");
    other.AddComponent<platform::Canvas>().UpdateLayout();
    platform::Node& panel = scene.CreateNode("Panel", &other);
    panel.AddComponent<platform::RectTransform>().SetAnchoredPosition({20, 10});
    platform::Node& item = scene.CreateNode("Item", &panel);
    auto& itemRect = item.AddComponent<platform::RectTransform>();
    itemRect.SetAnchoredPosition({100, 50});
    ExpectNear2(CommonUI::GetStandardCanvasPos(itemRect), {120, 60});
    ExpectNear2(CommonUI::GetCanvasPosByScreenPos({540, 960, 0}), {540, 960});
}

TEST_F(CommonUITest, TheBlindAndThePreloadObjects) {
    platform::Node& root = scene.CreateNode("Overlay");
    root.SetActive(false);
    root.AddComponent<platform::RectTransform>();
    platform::Node& blind = scene.CreateNode("Blind", &root);
    platform::Node& preload = scene.CreateNode("Preload", &root);
    preload.SetActive(false);
    auto& common = root.AddComponent<CommonUI>();
    common.blind = &blind;
    common.preloadObjects = {&preload, nullptr};
    root.SetActive(true);
    EXPECT_FALSE(blind.ActiveSelf());   // hidden when created
    EXPECT_TRUE(preload.ActiveSelf());  // shown for the first frame, so it is built
    Step();
    EXPECT_FALSE(preload.ActiveSelf());
    CommonUI::ShowBlind();
    EXPECT_TRUE(blind.ActiveSelf());
    CommonUI::HideBlind();
    EXPECT_FALSE(blind.ActiveSelf());
}

TEST_F(CommonUITest, TheFramesManagersAreCreatedInTheOrderTheyRelyOn) {
    // Components are created depth first in the frame's order; the first of each kind is the one that
    // registers. Publishing before settings (release-date defaults) and the game manager, the device
    // before the overlay lays out by screen class, sound before the logo, the game manager before its
    // overlay's logo ends.
    platform::Node& frame = LoadFrame();
    std::vector<platform::Behaviour*> all;
    frame.GetComponentsInChildren<platform::Behaviour>(all, true);
    auto first = [&](auto* typed) {
        using T = std::remove_pointer_t<decltype(typed)>;
        for (size_t i = 0; i < all.size(); ++i)
            if (dynamic_cast<T*>(all[i])) return int(i);
        return -1;
    };
    int publish = first((standard::PublishManager*)nullptr);
    int prefs = first((standard::PlayerPrefsManager*)nullptr);
    int device = first((standard::DeviceManager*)nullptr);
    int sound = first((standard::SoundManager*)nullptr);
    int game = first((standard::GameManager*)nullptr);
    int overlay = first((CommonUI*)nullptr);
    for (int at : {publish, prefs, device, sound, game, overlay}) ASSERT_GE(at, 0);
    EXPECT_LT(publish, prefs);
    EXPECT_LT(prefs, device);
    EXPECT_LT(device, sound);
    EXPECT_LT(sound, game);
    EXPECT_LT(game, overlay);
    // And each of them is the registered instance.
    EXPECT_EQ(standard::GameManager::Instance, all[size_t(game)]);
    EXPECT_EQ(CommonUI::Instance, all[size_t(overlay)]);
}

}  // namespace
