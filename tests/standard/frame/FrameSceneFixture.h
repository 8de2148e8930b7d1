// The real frame template (content/frame/Frame.json) loaded into a fresh install on a set date, with
// addresses caught instead of opened and the network switchable.
#pragma once

#include <string>
#include <vector>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Instantiate.h"
#include "platform/audio/AudioDevice.h"
#include "platform/system/Application.h"
#include "platform/time/Time.h"
#include "standard/frame/GameManager.h"
#include "standard/ui/CommonUI.h"
#include "tests/standard/frame/FrameFixture.h"

namespace limber::testing {

class FrameSceneFixture : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        platform::AudioDevice::UseSilent("tests");
        standard::GameManager::ResetRunState();
        standard::CommonUI::ResetRunState();
        platform::Application::SetReachabilityOverride(
            platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        platform::Application::SetLauncher(
            [this](const std::vector<std::string>& argv) -> platform::Result<void> {
                opened.push_back(argv.back());
                return {};
            });
    }
    void TearDown() override {
        platform::Application::SetLauncher(nullptr);
        platform::Application::SetReachabilityOverride(std::nullopt);
        standard::GameManager::ResetRunState();
        platform::Time::timeScale = 1;
        FrameFixture::TearDown();
    }
    /// Instantiates the frame into the test scene; the result is its root.
    platform::Node& LoadFrame() {
        auto made = platform::AssetDatabase::LoadTemplate("frame/Frame");
        EXPECT_TRUE(made) << made.ErrorMessage();
        return platform::Instantiate(*made.Value(), scene);
    }
    static standard::CommonUI& Common() { return *standard::CommonUI::Instance; }

    std::vector<std::string> opened;
};

}  // namespace limber::testing
