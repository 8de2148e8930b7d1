// A fresh install (settings store, clock) whose cache folder is a temporary one, whose maker's server is a
// loopback web fixture over content/house-ads, whose installed apps are a set, and whose opened addresses
// are caught.
#pragma once

#include <stdlib.h>

#include <set>
#include <string>
#include <vector>

#include "platform/assets/AssetDatabase.h"
#include "platform/cache/CacheFile.h"
#include "platform/net/WebClient.h"
#include "platform/scene/Node.h"
#include "platform/system/Application.h"
#include "platform/system/PhoneServices.h"
#include "standard/ads/HouseAdManager.h"
#include "standard/frame/PublishSettings.h"
#include "tests/standard/frame/FrameFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WebSteps.h"
#include "tools/web-fixture/WebFixture.h"

namespace limber::testing {

class InstalledApps : public platform::PhoneServices {
public:
    std::set<std::string, std::less<>> installed;
    std::string OperatingSystemDescription() override { return "Android OS 10 / API-29"; }
    bool IsPackageInstalled(std::string_view id) override { return installed.contains(id); }
    bool IsSchemeInstalled(std::string_view) override { return false; }
    std::string DefaultLocaleCountry() override { return "GB"; }
    void Vibrate(long long) override {}
    bool SetWifiEnabled(bool) override { return false; }
};

class HouseAdFixture : public FrameFixture {
protected:
    static constexpr const char* kStampFile = "HouseAdNativeVersion.txt";
    static constexpr const char* kListFile = "HouseAdNativeData.txt";
    // Where the manager asks for them (the project's controller folder).
    static constexpr const char* kStampPath = "/controller/HouseAdNativeVersion.txt";
    static constexpr const char* kListPath = "/controller/HouseAdNativeData.txt";

    void SetUp() override {
        FrameFixture::SetUp();
        const char* old = getenv("XDG_CACHE_HOME");
        oldCacheHome = old ? old : "";
        hadCacheHome = old != nullptr;
        setenv("XDG_CACHE_HOME", cacheHome.Path().c_str(), 1);
        ASSERT_NE(server.Start(), 0);
        standard::PublishSettings::SetDomainOverride(server.Url(""));
        platform::Application::SetReachabilityOverride(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        platform::Application::SetLauncher([this](const std::vector<std::string>& argv) -> platform::Result<void> {
            opened.push_back(argv.back());
            return {};
        });
        platform::PhoneServices::SetCurrent(&apps);
        standard::HouseAdManager::ResetRunState();
    }
    void TearDown() override {
        standard::HouseAdManager::ResetRunState();
        platform::PhoneServices::SetCurrent(nullptr);
        platform::Application::SetLauncher(nullptr);
        platform::Application::SetReachabilityOverride(std::nullopt);
        standard::PublishSettings::SetDomainOverride("");
        server.Stop();
        if (hadCacheHome)
            setenv("XDG_CACHE_HOME", oldCacheHome.c_str(), 1);
        else
            unsetenv("XDG_CACHE_HOME");
        FrameFixture::TearDown();
    }

    /// The manager as content configures it, on an active node (its first frame is the next Step).
    standard::HouseAdManager& MakeManager() {
        platform::Node& node = scene.CreateNode("HouseAdManager");
        node.SetActive(false);
        auto& manager = node.AddComponent<standard::HouseAdManager>();
        manager.nativeVersionTextFile = kStampFile;
        manager.nativeDataTextFile = kListFile;
        node.SetActive(true);
        return manager;
    }
    /// A list of `names` (each a boost entry when it starts with "b", else normal), with short ids.
    std::string ListOf(const std::vector<std::string>& names) const {
        std::string boost, normal;
        for (const std::string& name : names)
            (name[0] == 'b' ? boost : normal) +=
                name + "\t" + name + "\t\t\t\t" + name + ".mp4\tGame " + name + "\tAbout " + name + "\n";
        return "folder\t" + server.Url("/videos") + "\nheadings\n" + boost + "normal\t\n" + normal;
    }
    std::string CachedListPath() const { return platform::CacheFile::PathInCache(kListFile); }
    void CacheList(const std::string& text) {
        ASSERT_TRUE(platform::CacheFile::CreateFolderFor(CachedListPath()));
        ASSERT_TRUE(platform::CacheFile::WriteAtomic(CachedListPath(), text));
    }
    std::string CachedList() const {
        auto text = platform::CacheFile::Read(CachedListPath(), 1 << 20);
        return text ? *text : std::string("(no cached list)");
    }
    /// Steps frames (waiting briefly for the network each time) until `done`; false after 30 s.
    bool StepUntil(const std::function<bool()>& done) { return limber::testing::StepUntil(engine, done, kFrame, 30); }
    /// Steps whole frames of network activity without a condition.
    void StepWeb(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine.GetService<platform::WebClient>().WaitForActivity(2);
            Step();
        }
    }

    TempFolder cacheHome{"house-ads-cache"};
    // The local copy of the maker's server: its clips are served as they are; tests set the texts.
    tools::WebFixture server{platform::AssetDatabase::Root() / "house-ads"};
    InstalledApps apps;
    std::vector<std::string> opened;
    std::string oldCacheHome;
    bool hadCacheHome = false;
};

}  // namespace limber::testing
