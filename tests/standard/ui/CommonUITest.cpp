// The common overlay of the real frame: its position conversions, the device's canvas conversions
// measured against it, the input blind and the preload objects.
#include "standard/ui/CommonUI.h"

#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "standard/frame/DeviceManager.h"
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

}  // namespace
