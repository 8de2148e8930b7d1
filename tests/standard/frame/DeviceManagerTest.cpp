/*
 * Tests how the device manager measures the screen, classifies it, converts lengths and passes
 * phone requests on. Most results live in static members that a manager fills when it is created,
 * so tests set the Screen values first and create the manager afterwards. A fake phone stands
 * behind the platform's service interface, giving fixed answers and recording the vibration and
 * Wi-Fi calls it receives. The fixture installs it before each test and clears the shared pointers
 * afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/render/Screen.h"
#include "platform/system/Application.h"
#include "platform/system/PhoneServices.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "standard/frame/DeviceManager.h"
#include "standard/frame/IOSInstallChecker.h"
#include "standard/frame/SoundManager.h"
#include "tests/standard/frame/FrameFixture.h"

using platform::Screen;
using standard::DeviceManager;

namespace {

class FakePhone : public platform::PhoneServices {
public:
    // The build text after the API level holds further digits and dots, which the version parser
    // must not pick up.
    std::string os = "Android OS 10 / API-29 (QKQ1.190910.002/V12.0.1.0.QFKMIXM)";
    std::string country = "GB";
    std::vector<long long> vibrations;
    std::vector<bool> wifi;
    std::string OperatingSystemDescription() override { return os; }
    // Only one id and one scheme are known, so both the yes and the no answer can be tested.
    bool IsPackageInstalled(std::string_view id) override { return id == "com.example.installed"; }
    bool IsSchemeInstalled(std::string_view scheme) override { return scheme == "examplegame"; }
    std::string DefaultLocaleCountry() override { return country; }
    void Vibrate(long long ms) override { vibrations.push_back(ms); }
    bool SetWifiEnabled(bool on) override {
        wifi.push_back(on);
        // Reports that the switch did not happen, while the request is still recorded.
        return false;
    }
};

class DeviceManagerTest : public limber::testing::FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        platform::PhoneServices::SetCurrent(&phone);
    }
    void TearDown() override {
        // The fake is a member of the fixture and the canvas parts belong to the scene, so the
        // static pointers to them are cleared before either is gone.
        platform::PhoneServices::SetCurrent(nullptr);
        DeviceManager::SetCommonCanvas(nullptr, nullptr);
        platform::Application::Reset();
        FrameFixture::TearDown();
    }
    DeviceManager& Make() { return scene.CreateNode("Device").AddComponent<DeviceManager>(); }
    FakePhone phone;
};

TEST_F(DeviceManagerTest, ScreenClassesFollowTheRatioMeasuredAtCreation) {
    struct Case {
        int width, height;
        float ratio;
        const char* screenClass;
    };
    // The ratio is the longer side over the shorter, so 1920 by 1080 measures the same as 1080 by
    // 1920. The round sizes probe between the common devices: 1.45 is still GalaxyTab, 1.7 already
    // Standard and 1.9 already Galaxy.
    const Case cases[] = {
        {1080, 1920, 1.7778f, "Standard"}, {1440, 3040, 2.1111f, "Galaxy"},   {1536, 2048, 1.3333f, "Ipad"},
        {1600, 2560, 1.6f, "GalaxyTab"},   {1000, 1900, 1.9f, "Galaxy"},      {1000, 1700, 1.7f, "Standard"},
        {1000, 1450, 1.45f, "GalaxyTab"},  {1920, 1080, 1.7778f, "Standard"},  // landscape: width over height
    };
    for (const Case& c : cases) {
        Screen::width = c.width;
        Screen::height = c.height;
        DeviceManager& manager = Make();
        EXPECT_NEAR(DeviceManager::ScreenRatio, c.ratio, 0.0001f) << c.width << "x" << c.height;
        const bool classes[] = {DeviceManager::IpadScreen(), DeviceManager::GalaxyTabScreen(),
                                DeviceManager::StandardScreen(), DeviceManager::GalaxyScreen()};
        const std::string names[] = {"Ipad", "GalaxyTab", "Standard", "Galaxy"};
        // The classes must not overlap or leave a gap: each measured ratio belongs to exactly one.
        EXPECT_EQ(std::count(std::begin(classes), std::end(classes), true), 1);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(classes[i], names[i] == c.screenClass) << c.width << "x" << c.height;
        // A manager still alive would make the next one stand down, so each case removes its own
        // before the following size is measured.
        scene.DestroyImmediate(manager.GetNode());
    }
    // A ratio of 0, as before any measurement, fits no class, so callers cannot rely on one of the
    // four being true.
    DeviceManager::ScreenRatio = 0;
    EXPECT_FALSE(DeviceManager::IpadScreen() || DeviceManager::GalaxyTabScreen() ||
                 DeviceManager::StandardScreen() || DeviceManager::GalaxyScreen());
}

TEST_F(DeviceManagerTest, CreationMeasuresOnceAndAppliesTheRunsDisplaySettings) {
    Screen::width = 1080;
    Screen::height = 1920;
    Screen::nativeWidth = 1440;
    Screen::nativeHeight = 2560;
    Screen::dpi = 160;
    Screen::targetFrameRate = 30;
    DeviceManager& manager = Make();
    EXPECT_EQ(DeviceManager::Instance, &manager);
    // The size comes from the native resolution, not from the 1080 by 1920 the game renders at.
    EXPECT_EQ(DeviceManager::ScreenWidth, 1440);
    EXPECT_EQ(DeviceManager::ScreenHeight, 2560);
    // The native diagonal is about 2937 pixels, and at 160 dots per inch that is about 18.36
    // inches.
    EXPECT_NEAR(DeviceManager::DiagonalInches, std::sqrt(1440.0f * 1440 + 2560.0f * 2560) / 160, 0.001f);
    EXPECT_TRUE(Screen::neverSleep);
    EXPECT_EQ(Screen::targetFrameRate, 60);
    // The flag is raised on creation and is down again after one frame, so code that reacts to it
    // has to look during that first frame.
    EXPECT_TRUE(DeviceManager::ResolutionChanged);
    Step();
    EXPECT_FALSE(DeviceManager::ResolutionChanged);
    Screen::width = 1920;  // turned later: not measured again
    Step();
    // The screen is now 1920 by 1920, so a fresh measurement would have given 1.
    EXPECT_NEAR(DeviceManager::ScreenRatio, 1.7778f, 0.0001f);

    platform::Node& second = scene.CreateNode("Second");
    second.AddComponent<DeviceManager>();
    EXPECT_FALSE(second.ActiveSelf());
    // An unknown density gives a diagonal of 0 instead of a division by zero. Calling Init() again
    // measures anew.
    Screen::dpi = 0;
    manager.Init();
    EXPECT_EQ(DeviceManager::DiagonalInches, 0);
}

TEST_F(DeviceManagerTest, UnitConversions) {
    Screen::dpi = 480;
    // 160 dp make one inch, so pixels are dp * dpi / 160: at 480 dpi, 160 dp are 480 pixels.
    EXPECT_FLOAT_EQ(DeviceManager::ConvertDpToPx(160), 480);
    EXPECT_FLOAT_EQ(DeviceManager::ConvertPxToDp(480), 160);
    Screen::width = 540;
    Screen::height = 960;
    EXPECT_FLOAT_EQ(DeviceManager::ConvertCanvasToScreenX(100), 100);  // no canvas: the screen itself

    platform::Node& canvas = scene.CreateNode("Canvas");
    auto& rect = canvas.AddComponent<platform::RectTransform>();
    rect.SetSizeDelta({1080, 1920});
    auto& scaler = canvas.AddComponent<platform::CanvasScaler>();
    // The reference height is deliberately twice the canvas height, so mixing up the two shows in
    // the results.
    scaler.referenceResolution = {1080, 3840};
    DeviceManager::SetCommonCanvas(&rect, &scaler);
    // The canvas is 1080 units wide on a screen of 540 pixels, so a unit is half a pixel.
    // ConvertScreenToCanvas goes the other way and doubles.
    EXPECT_FLOAT_EQ(DeviceManager::ConvertCanvasToScreenX(1080), 540);
    EXPECT_FLOAT_EQ(DeviceManager::ConvertCanvasToScreenY(1920), 960);
    EXPECT_FLOAT_EQ(DeviceManager::ConvertScreenToCanvas(540), 1080);
    // Dividing the screen height by the reference height would give 25 here, since 960 / 3840 is a
    // quarter.
    EXPECT_FLOAT_EQ(DeviceManager::ScaleCanvasLengthReferenceToDevice(100), 50);
}

TEST_F(DeviceManagerTest, VersionIsTheTwoCharactersAfterTheFirstDash) {
    struct Case {
        const char* description;
        bool parsed;
        int version;
    };
    // Only the first dash counts, so the kernel text gives 18 from "6.1.0-18". Both characters are
    // needed and must read as a number: "1)" fails, while " 7" passes because a leading space is
    // accepted.
    const Case cases[] = {
        {"Android OS 9 / API-28 (PPR1.180610.011/G960FXXU2CRLI)", true, 28},
        {"Android OS 10 / API-29 (QKQ1)", true, 29},
        {"Android OS 4.4 / API-19", true, 19},
        {"Android OS 14 / API-34", true, 34},
        {"Android OS 12 / API-3", false, 0},  // one character left
        {"Android OS 1 / API-1)", false, 0},
        {"API- 7 rest", true, 7},
        {"API-x1", false, 0},
        {"42 and no dash", true, 42},  // no "-": the two characters come from the start
        {"no dash at all", false, 0},
        {"", false, 0},
        {"Linux 6.1.0-18-amd64 / Debian GNU/Linux 12 (bookworm)", true, 18},
    };
    for (const Case& c : cases) {
        // Starting from -1 shows that a failed parse also writes the output, setting it to 0.
        int version = -1;
        EXPECT_EQ(DeviceManager::ParseVersionNum(c.description, version), c.parsed) << c.description;
        EXPECT_EQ(version, c.version) << c.description;
    }
    int version = 0;
    // Reads the fake phone's system description, whose first dash is followed by 29.
    EXPECT_TRUE(DeviceManager::GetAndroidVersionNum(version));
    EXPECT_EQ(version, 29);
}

TEST_F(DeviceManagerTest, VibrationIsHeldBackWhileMuted) {
    DeviceManager::Vibrate(30);  // no sound manager: the stored switch is on
    scene.CreateNode("Sound").AddComponent<standard::SoundManager>();  // the logo silence begins
    // Dropped: creating the sound manager has muted the sound, although the stored switch is still
    // on.
    DeviceManager::Vibrate(30);
    standard::SoundManager::RestoreSoundState();
    // A different length from the first call, so the recorded list shows which of the calls got
    // through.
    DeviceManager::Vibrate(45);
    standard::PlayerPrefsManager::SoundState(false);
    // Dropped again, this time because the player's stored switch is off.
    DeviceManager::Vibrate(30);
    EXPECT_EQ(phone.vibrations, (std::vector<long long>{30, 45}));
}

TEST_F(DeviceManagerTest, PhoneQueriesGoThroughThePhoneServices) {
    EXPECT_TRUE(DeviceManager::IsPackageInstalled("com.example.installed"));
    EXPECT_FALSE(DeviceManager::IsPackageInstalled("com.example.absent"));
    EXPECT_TRUE(standard::IOSInstallChecker::IsPackageInstalled("examplegame"));
    EXPECT_FALSE(standard::IOSInstallChecker::IsPackageInstalled("other"));
    // The phone reports the region code "GB", which is turned into the English country name. An
    // empty code gives an empty name.
    EXPECT_EQ(DeviceManager::GetCountryName(), "United Kingdom");
    phone.country = "";
    EXPECT_EQ(DeviceManager::GetCountryName(), "");
    std::vector<std::string> countries = DeviceManager::GetCountryList();
    EXPECT_GT(countries.size(), 200u);
    // A set drops repeats, so equal sizes prove that no country is listed twice.
    EXPECT_EQ(std::set<std::string>(countries.begin(), countries.end()).size(), countries.size());
    EXPECT_NE(std::find(countries.begin(), countries.end(), "Japan"), countries.end());

    // With an argument the call asks the phone to switch Wi-Fi. Without one it only reports
    // whether the network is reachable.
    DeviceManager::InternetEnabled(true);
    EXPECT_EQ(phone.wifi, std::vector<bool>{true});
    platform::Application::SetReachabilityOverride(platform::NetworkReachability::NotReachable);
    EXPECT_FALSE(DeviceManager::InternetEnabled());
    platform::Application::SetReachabilityOverride(
        platform::NetworkReachability::ReachableViaCarrierDataNetwork);
    // Mobile data counts as being online, not just Wi-Fi.
    EXPECT_TRUE(DeviceManager::InternetEnabled());
}

}  // namespace
