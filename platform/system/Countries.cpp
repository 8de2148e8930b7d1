/*
 * Reads the ISO 3166 country list from JSON and looks up names by two-letter code. NameOf searches
 * All(), which calls Load on the system's file at first use and keeps the result for the rest of
 * the run.
 */
#include "platform/system/Countries.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "platform/core/CheckedFile.h"
#include "platform/core/Log.h"

namespace platform {

namespace {
// The list is about 100 KB; a file far larger is not the list.
constexpr std::size_t maxFileBytes = 4 << 20;
}  // namespace

// All or nothing: the first malformed entry fails the whole load, so a caller never gets a partial
// list.
Result<std::vector<Countries::Country>> Countries::Load(const std::string& path) {
    Result<std::string> text = CheckedFile::Read(path, maxFileBytes);
    if (!text) return MakeError(text.ErrorMessage());
    // With `false` for exceptions, bad JSON gives a discarded value instead of a throw.
    nlohmann::json document = nlohmann::json::parse(text.Value(), nullptr, false);
    if (document.is_discarded()) return MakeError(path + ": not valid JSON");
    auto list = document.find("3166-1");
    if (list == document.end() || !list->is_array()) return MakeError(path + ": no \"3166-1\" list");
    std::vector<Country> countries;
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        const std::string where = path + ": 3166-1[" + std::to_string(i) + "]: ";
        if (!entry.is_object()) return MakeError(where + "not an object");
        auto code = entry.find("alpha_2");
        auto name = entry.find("name");
        auto common = entry.find("common_name");
        // The order matters: get_ref throws on a value that is not a string, so the type is tested
        // first.
        if (code == entry.end() || !code->is_string() || code->get_ref<const std::string&>().size() != 2)
            return MakeError(where + "no two-letter \"alpha_2\" code");
        if (name == entry.end() || !name->is_string()) return MakeError(where + "no \"name\"");
        bool useCommon = common != entry.end() && common->is_string();
        countries.push_back(
            {code->get<std::string>(), useCommon ? common->get<std::string>() : name->get<std::string>()});
    }
    return countries;
}

const std::vector<Countries::Country>& Countries::All() {
    // The static runs this once. A failed load is kept as an empty list too, so it is neither
    // retried nor logged again.
    static const std::vector<Country> all = [] {
        Result<std::vector<Country>> loaded = Load(defaultPath);
        if (!loaded) {
            LogWarning(loaded.ErrorMessage() + "; no countries are known");
            return std::vector<Country>{};
        }
        return std::move(loaded).Value();
    }();
    return all;
}

std::string Countries::NameOf(std::string_view code) {
    if (code.size() != 2) return {};
    std::string upper;
    // Raised to upper case to match the list's codes: "gb" finds "GB".
    for (char c : code) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Country& country : All())
        if (country.code == upper) return country.name;
    return {};
}

}  // namespace platform
