// The house-ad list file as the maker's server serves it: text with LF or CR LF line ends, fields
// separated by tabs. Line 0 gives the video folder's address in field 1, line 1 holds column headings,
// then come the boost entries until a line whose field 1 is empty (the normal section's heading), then
// the normal entries until the next such line or the end. An entry has at least 8 fields: a label,
// the Android package id (without a "." it is the maker's id prefix + the field), the store link (empty
// or without "http": the store prefix + the id), the iOS id and link, the video, the game's name and
// a description.
//
// The list comes from the network, so nothing in it is trusted: an empty line, a line of fewer than 8
// fields and a trailing line break are skipped; a package id that is not made of letters, digits, '.'
// and '_' drops its entry before it can reach the installed-apps lookup or a store address.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "standard/ads/HouseAdNativeData.h"

namespace standard {

struct HouseAdList {
    /// Prepended to a package id given without a ".".
    static constexpr std::string_view kPackagePrefix = "com.quillbrook.";
    /// Longest package id accepted.
    static constexpr std::size_t kMaxPackageNameLength = 255;
    /// Fields an entry line must have.
    static constexpr std::size_t kEntryFields = 8;

    /// Answers whether an app with this (checked) package id is installed.
    using InstalledCheck = std::function<bool(std::string_view packageName)>;

    /// Address of the server folder holding the videos; empty when line 0 gives none.
    std::string videoFolderUrl;
    std::vector<HouseAdNativeData> boost;
    std::vector<HouseAdNativeData> normal;

    /// Reads a whole list; every entry's `installed` comes from `isInstalled`. Lines it skips are logged.
    static HouseAdList Parse(std::string_view text, std::string_view storePrefix, const InstalledCheck& isInstalled);
    /// The package id an entry's field 1 names; nullopt when it is not a safe id.
    static std::optional<std::string> PackageName(std::string_view field);
    /// The store link of an entry: its field 2 when that holds "http", else `storePrefix` + the id.
    static std::string StoreLink(std::string_view field, std::string_view packageName, std::string_view storePrefix);
    /// Letters, digits, '.' and '_' only, not empty, at most kMaxPackageNameLength.
    static bool IsSafePackageName(std::string_view name);

    /// True when some entry of `list` is not installed.
    static bool AnyNotInstalled(const std::vector<HouseAdNativeData>& list);
};

}  // namespace standard
