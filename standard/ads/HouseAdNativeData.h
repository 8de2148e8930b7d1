// One of the maker's other apps as the house-ad list names it.
#pragma once

#include <string>

namespace standard {

struct HouseAdNativeData {
    std::string androidPackageName;
    /// Its store page; opened only through the application's open-address service.
    std::string androidStoreLink;
    /// Carried for the other platform, not used here.
    std::string iosPackageName;
    std::string iosStoreLink;
    /// A file name in the list's video folder, or a full address.
    std::string videoFileName;
    /// Shown in the widget.
    std::string gameName;
    /// Descriptive text, carried to the widget but not shown.
    std::string contents;
    /// The app was installed on this device when the list was parsed.
    bool installed = false;
};

}  // namespace standard
