/*
 * Turns the text of the house-ad list into two vectors of entries in one forward pass. Parse cuts
 * out a line, splits it into views, turns field 1 into a checked package id, and only then appends
 * an entry to the current section. The views point into the caller's text, but the list stores
 * copies, so the text may be cleared once Parse returns. A rejected line is logged and the pass
 * goes on with the next.
 */
#include "standard/ads/HouseAdList.h"

#include <array>

#include "platform/core/Log.h"

namespace standard {

namespace {

// Splits `line` at tabs into `out` (at most out.size() fields; the last one keeps the rest of the
// line); returns the number of fields the line has, up to out.size().
std::size_t SplitFields(std::string_view line, std::array<std::string_view, HouseAdList::kEntryFields>& out) {
    std::size_t count = 0;
    std::size_t start = 0;
    // Stops one slot short, so at most seven tabs are consumed here and the eighth slot is left
    // for the remainder.
    while (count + 1 < out.size()) {
        std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) break;
        out[count++] = line.substr(start, tab - start);
        start = tab + 1;
    }
    std::string_view rest = line.substr(start);
    // Fields past the eighth are not read; cut them off the last one.
    if (std::size_t tab = rest.find('\t'); tab != std::string_view::npos) rest = rest.substr(0, tab);
    out[count++] = rest;
    // Parse reuses one array for all lines. Without this reset, a heading with no tab (count 1)
    // would still show the previous entry's id in field 1 and not be recognised as a heading.
    for (std::size_t i = count; i < out.size(); ++i) out[i] = {};
    return count;
}

std::string_view Field(std::string_view line, std::size_t index) {
    for (std::size_t i = 0; i < index; ++i) {
        std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) return {};
        line.remove_prefix(tab + 1);
    }
    return line.substr(0, line.find('\t'));
}

void SkipLine(std::size_t lineIndex, std::string_view why) {
    platform::LogWarning("HouseAdManager: list line " + std::to_string(lineIndex + 1) + ": " + std::string(why) +
                         "; skipped");
}

}  // namespace

bool HouseAdList::IsSafePackageName(std::string_view name) {
    if (name.empty() || name.size() > kMaxPackageNameLength) return false;
    for (char c : name) {
        // Explicit ASCII ranges do not depend on the locale and reject the bytes of accented
        // letters.
        bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != '.' && c != '_') return false;
    }
    return true;
}

std::optional<std::string> HouseAdList::PackageName(std::string_view field) {
    // The length limit applies after prefixing: the prefix has 15 characters, so a bare id may
    // have at most 240 of the 255.
    std::string name = field.find('.') == std::string_view::npos ? std::string(kPackagePrefix) + std::string(field)
                                                                 : std::string(field);
    if (!IsSafePackageName(name)) return std::nullopt;
    return name;
}

std::string HouseAdList::StoreLink(std::string_view field, std::string_view packageName,
                                   std::string_view storePrefix) {
    if (field.find("http") != std::string_view::npos) return std::string(field);
    return std::string(storePrefix) + std::string(packageName);
}

// False for an empty list, so an empty section never counts as having something to show.
bool HouseAdList::AnyNotInstalled(const std::vector<HouseAdNativeData>& list) {
    for (const HouseAdNativeData& data : list)
        if (!data.installed) return true;
    return false;
}

HouseAdList HouseAdList::Parse(std::string_view text, std::string_view storePrefix, const InstalledCheck& isInstalled) {
    HouseAdList list;
    std::vector<HouseAdNativeData>* section = &list.boost;
    std::array<std::string_view, kEntryFields> fields;
    std::size_t lineIndex = 0;
    // `<=` gives the text after the last line break a pass too: "a\n" yields "a" and then an empty
    // line. The index advances on `continue` as well, so logged numbers match the file.
    for (std::size_t start = 0; start <= text.size(); ++lineIndex) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Must precede the blank-line test: a lone CR would otherwise pass for a line without an
        // id and switch or end the section.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        if (lineIndex == 0) {
            list.videoFolderUrl = std::string(Field(line, 1));
            continue;
        }
        if (lineIndex == 1 || line.empty()) continue;  // headings; blank lines and the final line break
        std::size_t count = SplitFields(line, fields);
        // Tested before the field count, since a heading may have fewer than eight fields.
        if (fields[1].empty()) {
            // A line with no id heads the normal section after the boost entries and ends the list after
            // the normal ones.
            if (section == &list.normal) break;
            section = &list.normal;
            continue;
        }
        if (count < kEntryFields) {
            SkipLine(lineIndex, "fewer than 8 fields");
            continue;
        }
        std::optional<std::string> packageName = PackageName(fields[1]);
        if (!packageName) {
            SkipLine(lineIndex, "the package id holds more than letters, digits, '.' and '_'");
            continue;
        }
        HouseAdNativeData& data = section->emplace_back();
        data.androidStoreLink = StoreLink(fields[2], *packageName, storePrefix);
        data.iosPackageName = std::string(fields[3]);
        data.iosStoreLink = std::string(fields[4]);
        data.videoFileName = std::string(fields[5]);
        data.gameName = std::string(fields[6]);
        data.contents = std::string(fields[7]);
        // With an empty check function, entries count as not installed.
        data.installed = isInstalled && isInstalled(*packageName);
        // Moved last, because the store link and the installed check above still read the id.
        data.androidPackageName = std::move(*packageName);
    }
    return list;
}

}  // namespace standard
