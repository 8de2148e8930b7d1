// A headless engine with a fresh settings store in a temporary folder, a set clock and the library's
// run state forgotten, so each test starts as a fresh install on the date it chooses.
#pragma once

#include <stdlib.h>

#include <filesystem>

#include "platform/store/SettingsStore.h"
#include "standard/frame/Clock.h"
#include "standard/frame/PlayerPrefsManager.h"
#include "standard/frame/PublishSettings.h"
#include "tests/support/EngineFixture.h"

namespace limber::testing {

class SetClock : public standard::Clock {
public:
    standard::DateTime now{2026, 3, 10, 12, 0, 0};
    standard::DateTime Now() const override { return now; }
};

class FrameFixture : public EngineFixture {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "limber-frame-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        platform::SettingsStore::SetDataDir(dir.string());
        standard::Clock::SetCurrent(&clock);
        standard::PublishSettings::Reload();
        standard::PlayerPrefsManager::ResetRunState();
    }
    void TearDown() override {
        standard::Clock::SetCurrent(nullptr);
        standard::PlayerPrefsManager::ResetRunState();
        platform::SettingsStore::SetDataDir("");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    platform::SettingsStore& Store() { return platform::SettingsStore::Shared(); }

    std::filesystem::path dir;
    SetClock clock;
};

}  // namespace limber::testing
