/*
 * Copies the project's publishing values into the registered manager and serves them, with the
 * maker's links, through static calls. Domain, folders, product page and release date come from
 * the instance when there is one and from PublishSettings otherwise, so they can be asked for
 * before a manager exists. The maker's links and store prefixes have no copy here and are read
 * from the settings on each call. Product and developer pages go directly to OpenURL; social and
 * policy pages pass through OpenIfOnline, which raises OfflineAction when there is no network.
 */
#include "standard/frame/PublishManager.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/system/Application.h"
#include "standard/frame/DeviceManager.h"
#include "standard/frame/PublishSettings.h"
#include "standard/frame/SingleInstance.h"

namespace standard {

PublishManager* PublishManager::Instance = nullptr;
platform::Action<> PublishManager::OfflineAction;

namespace {
const PublishSettings& Settings() {
    return PublishSettings::Current();
}
}  // namespace

void PublishManager::OnCreate() {
    // A rejected duplicate leaves its fields unfilled; the static calls read through Instance, so
    // they do not pick those up.
    if (!RegisterInstance(*this, Instance)) return;
    // The per-app values are the project's; a content file cannot give a second, disagreeing set.
    const PublishSettings& settings = Settings();
    releaseYear = settings.releaseYear;
    releaseMonth = settings.releaseMonth;
    releaseDay = settings.releaseDay;
    releaseHour = settings.releaseHour;
    domain = settings.domain;
    controllerFolder = settings.controllerFolder;
    gameFolder = settings.gameFolder;
    androidProductPage = settings.androidProductPage;
    iosProductPage = settings.iosProductPage;
    // Built from the fields filled above, so it must stay after them.
    releaseDate = DateTime{releaseYear, releaseMonth, releaseDay, releaseHour, 0, 0};
}

void PublishManager::OnDestroy() {
    ReleaseInstance(*this, Instance);
}

// The reference points into the manager or into the cached settings, so don't keep it past the
// manager's destruction or a PublishSettings::Reload. A domain override set after OnCreate does
// not reach the instance's copy.
const std::string& PublishManager::Domain() {
    return Instance ? Instance->domain : Settings().domain;
}
const std::string& PublishManager::ControllerFolder() {
    return Instance ? Instance->controllerFolder : Settings().controllerFolder;
}
const std::string& PublishManager::GameFolder() {
    return Instance ? Instance->gameFolder : Settings().gameFolder;
}
DateTime PublishManager::ReleaseDate() {
    return Instance ? Instance->releaseDate : Settings().ReleaseDate();
}

const std::string& PublishManager::AndroidDeveloperStore() {
    return Settings().androidDeveloperStore;
}
const std::string& PublishManager::IosDeveloperStore() {
    return Settings().iosDeveloperStore;
}
const std::string& PublishManager::FacebookPage() {
    return Settings().facebookPage;
}
const std::string& PublishManager::InstagramPage() {
    return Settings().instagramPage;
}
const std::string& PublishManager::TwitterPage() {
    return Settings().twitterPage;
}
// Joined afresh on each call, hence returned by value. The path brings its own slash, so the
// domain must not end in one.
std::string PublishManager::PolicyPage() {
    return Domain() + "/privacy/privacypolicy.htm";
}
const std::string& PublishManager::AndroidStorePrefix() {
    return Settings().androidStorePrefix;
}
const std::string& PublishManager::IosStorePrefix() {
    return Settings().iosStorePrefix;
}

void PublishManager::OpenProductPage() {
    (void)platform::Application::OpenURL(Instance ? Instance->androidProductPage
                                                  : Settings().androidProductPage);
}

void PublishManager::OpenDeveloperStore() {
    (void)platform::Application::OpenURL(AndroidDeveloperStore());
}

// False means OfflineAction was raised and nothing was opened; true does not promise that the page
// appeared.
bool PublishManager::OpenIfOnline(const std::string& address) {
    if (!DeviceManager::InternetEnabled()) {
        OfflineAction.Invoke();
        return false;
    }
    // OpenURL logs a refused or failed address itself; the page was asked for either way.
    (void)platform::Application::OpenURL(address);
    return true;
}

bool PublishManager::OpenFacebookPage() {
    return OpenIfOnline(FacebookPage());
}
bool PublishManager::OpenInstagramPage() {
    return OpenIfOnline(InstagramPage());
}
bool PublishManager::OpenTwitterPage() {
    return OpenIfOnline(TwitterPage());
}
void PublishManager::OpenPolicyPage() {
    (void)OpenIfOnline(PolicyPage());
}

}  // namespace standard

REGISTER_COMPONENT(standard::PublishManager, Behaviour)
