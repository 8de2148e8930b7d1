// The real game, headless: content/scenes/main.json in a fresh data folder, driven by pointer events.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/analytics/Analytics.h"
#include "platform/render/Screen.h"
#include "platform/store/SettingsStore.h"
#include "tests/e2e/GameDriver.h"
#include "tests/support/EngineFixture.h"

namespace game::testing {

class MainSceneFixture : public limber::testing::EngineFixture {
protected:
    void SetUp() override {
        static int run = 0;
        dataDir = std::filesystem::temp_directory_path() /
                  ("limber-e2e-" + std::to_string(getpid()) + "-" + std::to_string(run++));
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        platform::SettingsStore::SetDataDir(dataDir.string());
        platform::Analytics::SetDir("");
        platform::Analytics::Reset();
        platform::Screen::width = 540;
        platform::Screen::height = 960;
    }
    void TearDown() override {
        platform::SettingsStore::CloseShared();
        platform::SettingsStore::SetDataDir("");
        platform::Screen::Reset();
        std::filesystem::remove_all(dataDir);
    }

    /// Stores "StageNum" before the game starts, as a returning player's data would hold it.
    void StoreStage(int n) { (void)platform::SettingsStore::Shared().SetInt("StageNum", n); }
    int StoredStage() { return platform::SettingsStore::Shared().GetInt("StageNum", -1); }
    /// The lines of the analytics file.
    std::vector<std::string> AnalyticsLines() const {
        std::vector<std::string> lines;
        std::ifstream in(dataDir / platform::Analytics::fileName);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    /// Loads the main scene and runs until the frame's logo has gone (it takes every tap while it
    /// shows) and the stage's delayed reset has happened.
    void Load() {
        auto loaded = game.Load();
        ASSERT_TRUE(loaded) << loaded.ErrorMessage();
        game.Run(logoSeconds + 0.3f);
    }

    static constexpr float logoSeconds = GameDriver::logoSeconds;

    std::filesystem::path dataDir;
    GameDriver game{engine, backend, scene};
};

}  // namespace game::testing
