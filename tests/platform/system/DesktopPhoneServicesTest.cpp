/*
 * Tests DesktopPhoneServices against a throwaway folder tree and a controlled environment. The
 * fixture points the XDG data variables at two folders holding sample desktop entries, which the
 * package and scheme lookups then search. Environment records the old value of each variable it
 * changes and restores them when destroyed, so neither the fixture nor the locale cases leave
 * changes behind. Vibration and Wi-Fi are judged by return values, a counter and log lines.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/core/Log.h"
#include "platform/system/DesktopPhoneServices.h"

namespace fs = std::filesystem;
using platform::DesktopPhoneServices;
using platform::LogCapture;

namespace {

// Sets environment variables for one test and puts the old values back.
class Environment {
public:
    ~Environment() {
        for (auto& [name, value] : saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    // A null value unsets the variable. Set each name once per object: values go back in the order
    // saved, so a second Set of one name would restore the first Set's value.
    void Set(const std::string& name, const char* value) {
        const char* old = std::getenv(name.c_str());
        saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            setenv(name.c_str(), value, 1);
        else
            unsetenv(name.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

// The services member is built before SetUp changes the environment, so these tests rely on
// lookups reading the variables when called.
class DesktopPhoneServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "limber-phone-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        fs::create_directories(dir / "home" / "applications");
        fs::create_directories(dir / "system" / "applications" / "nested");
        env.Set("XDG_DATA_HOME", (dir / "home").c_str());
        env.Set("XDG_DATA_DIRS", (dir / "system").c_str());
        std::ofstream(dir / "home" / "applications" / "com.example.mail.desktop") << "[Desktop Entry]\n";
        std::ofstream(dir / "system" / "applications" / "nested" / "org.example.Game.desktop")
            << "[Desktop Entry]\nMimeType=text/plain;x-scheme-handler/examplegame;\n";
        std::ofstream(dir / "secret.desktop") << "[Desktop Entry]\n";
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    Environment env;
    DesktopPhoneServices services;
};

TEST_F(DesktopPhoneServicesTest, PackageIsInstalledWhenItsDesktopEntryIsFound) {
    struct Case {
        const char* id;
        bool installed;
    };
    // Ids are names, not paths: "nested/org.example.Game" is refused although an entry exists at
    // that place under the system folder.
    const Case cases[] = {
        {"com.example.mail", true},
        {"com.example.other", false},
        {"../secret", false},
        {"..", false},
        {"a/b", false},
        {"", false},
        {".hidden", false},
        {"com..example", false},
        {"nested/org.example.Game", false},
    };
    for (const Case& c : cases) EXPECT_EQ(services.IsPackageInstalled(c.id), c.installed) << c.id;
}

TEST_F(DesktopPhoneServicesTest, SchemeIsInstalledWhenAnEntryHandlesIt) {
    EXPECT_TRUE(services.IsSchemeInstalled("examplegame"));
    // The scheme must match whole: "example" is only the start of the registered "examplegame".
    EXPECT_FALSE(services.IsSchemeInstalled("example"));
    EXPECT_FALSE(services.IsSchemeInstalled("examplegame;x"));
}

TEST_F(DesktopPhoneServicesTest, LocaleCountryComesFromTheEnvironment) {
    struct Case {
        const char* all;
        const char* messages;
        const char* lang;
        const char* country;
    };
    // LC_ALL wins over LC_MESSAGES, which wins over LANG. "de_at@euro" gives "AT": the modifier is
    // dropped and the country upper-cased. "C" has no country and "G1" is not two letters, so both
    // give an empty string.
    const Case cases[] = {
        {nullptr, nullptr, "en_GB.UTF-8", "GB"}, {nullptr, "de_at@euro", "en_GB.UTF-8", "AT"},
        {"fr_CA", "de_AT", "en_GB", "CA"},       {nullptr, nullptr, "C", ""},
        {nullptr, nullptr, nullptr, ""},         {nullptr, nullptr, "en_G1.UTF-8", ""},
    };
    for (const Case& c : cases) {
        // Scoped to one case, so the machine's own locale is back before the next; null entries
        // unset variables that could otherwise decide the result.
        Environment locale;
        locale.Set("LC_ALL", c.all);
        locale.Set("LC_MESSAGES", c.messages);
        locale.Set("LANG", c.lang);
        EXPECT_EQ(services.DefaultLocaleCountry(), c.country) << (c.lang ? c.lang : "(none)");
    }
}

TEST_F(DesktopPhoneServicesTest, VibrationIsLoggedAndCountedAndWifiIsRefused) {
    LogCapture log;
    services.Vibrate(30);
    services.Vibrate(400);
    // Counts calls, not milliseconds: 30 and 400 make 2.
    EXPECT_EQ(services.VibrationCount(), 2);
    EXPECT_TRUE(log.Contains("vibrate: 30 ms"));
    EXPECT_TRUE(log.Contains("vibrate: 400 ms"));
    log.Clear();
    EXPECT_FALSE(services.SetWifiEnabled(true));
    EXPECT_TRUE(log.Contains("Wi-Fi switch: cannot switch Wi-Fi on from a desktop app; nothing changed"));
}

}  // namespace
