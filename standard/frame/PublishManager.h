// This app's publishing configuration (release date, web server, store pages) and the maker's own
// links, and the operations that open them. The values come from the publishing block of
// content/project.json (PublishSettings), so every scene's manager agrees with the settings defaults
// that read the release date. Addresses are opened only through Application::OpenURL.
#pragma once

#include <string>

#include "platform/core/Action.h"
#include "platform/scene/Behaviour.h"
#include "standard/frame/DateTime.h"

namespace standard {

class PublishManager : public platform::Behaviour {
public:
    static PublishManager* Instance;
    /// Raised when a social or policy page is asked for with no network; the common overlay (in the
    /// ui folder above this one) subscribes and shows its internet caution.
    static platform::Action<> OfflineAction;

    /// Registers (a second manager deactivates its node) and takes the project's publishing values.
    void OnCreate() override;
    void OnDestroy() override;
    bool HasFrameHooks() const override { return false; }

    static const std::string& Domain();
    static const std::string& ControllerFolder();
    static const std::string& GameFolder();
    /// date-time(releaseYear, releaseMonth, releaseDay, releaseHour, 0, 0), built at creation.
    static DateTime ReleaseDate();

    /// The maker's links (see PublishSettings): developer store pages, social pages, privacy policy, and
    /// the store address prefixes an app id is appended to.
    static const std::string& AndroidDeveloperStore();
    static const std::string& IosDeveloperStore();
    static const std::string& FacebookPage();
    static const std::string& InstagramPage();
    static const std::string& TwitterPage();
    static std::string PolicyPage();
    static const std::string& AndroidStorePrefix();
    static const std::string& IosStorePrefix();

    /// Opens this app's Android store page; no connectivity check.
    static void OpenProductPage();
    /// Opens the maker's Android developer page; no connectivity check.
    static void OpenDeveloperStore();
    /// With any network: opens the page and returns true. Without: shows the internet caution overlay
    /// and returns false.
    static bool OpenFacebookPage();
    static bool OpenInstagramPage();
    static bool OpenTwitterPage();
    /// The same check for the privacy policy.
    static void OpenPolicyPage();

    /// Taken from the project at creation (not content fields: the project holds the one set).
    int releaseYear = 0;
    int releaseMonth = 0;
    int releaseDay = 0;
    int releaseHour = 0;
    std::string domain;
    std::string controllerFolder;
    std::string gameFolder;
    std::string androidProductPage;
    std::string iosProductPage;

private:
    static bool OpenIfOnline(const std::string& address);

    DateTime releaseDate;
};

}  // namespace standard
