// This app's publishing configuration (release date, web server, store pages), read from the
// "publishing" block of content/project.json. The game manager's publishing component takes its
// values from here; until it exists, the settings defaults that come from the release date read it
// directly.
#pragma once

#include <string>
#include <vector>

#include "standard/frame/DateTime.h"

namespace standard {

struct PublishSettings {
    int releaseYear = 2026;
    int releaseMonth = 1;
    int releaseDay = 1;
    int releaseHour = 0;
    std::string domain = "https://limber.example.com";
    std::string controllerFolder;
    std::string gameFolder;
    std::string androidProductPage;
    std::string iosProductPage;
    /// Store addresses up to the app id, which is appended; open-address accepts them.
    std::string androidStorePrefix;
    std::string iosStorePrefix;
    /// The maker's own pages: its developer pages on both stores, its social pages. The privacy policy
    /// is domain + "/privacy/privacypolicy.htm".
    std::string androidDeveloperStore = "https://store.example.com/apps/developer?id=Limber";
    std::string iosDeveloperStore = "https://apps.example.com/developer/limber/id1000000001";
    std::string facebookPage = "https://facebook.example.com/limbergame";
    std::string instagramPage = "https://instagram.example.com/limbergame";
    std::string twitterPage = "https://twitter.example.com/limbergame";
    /// Where the rating screen's feedback mail goes.
    std::string supportMail = "support@limber.example.com";

    /// date-time(releaseYear, releaseMonth, releaseDay, releaseHour, 0, 0).
    DateTime ReleaseDate() const { return {releaseYear, releaseMonth, releaseDay, releaseHour, 0, 0}; }

    /// Reads the publishing block of the project file; a value that is missing keeps its default, and
    /// a bad one (a release date that is no date, a number that is no number) is logged and keeps its
    /// default too. Without a project file every value is the default.
    static PublishSettings FromProject();
    /// The settings read once from the project (and their store prefixes handed to open-address).
    static const PublishSettings& Current();
    /// Reads the project again on the next Current() (a test switched content folders).
    static void Reload();
    /// Serves every later Current() with this web server address in place of the project's (a local
    /// server for play and tests); empty goes back to the project's.
    static void SetDomainOverride(std::string domain);
    /// The store prefixes, for open-address.
    std::vector<std::string> StorePrefixes() const;
};

}  // namespace standard
