/*
 * Turns the project's publishing block into one set of values, read at the first Current() and
 * cached until Reload(). FromProject starts from the struct's defaults and lays the project's
 * entries over them; Current then applies the domain override and hands the store prefixes to
 * Application. Reload and SetDomainOverride drop the cache without reading again, so their effect
 * shows at the next Current().
 */
#include "standard/frame/PublishSettings.h"

#include <charconv>
#include <memory>

#include "platform/assets/AssetDatabase.h"
#include "platform/core/Log.h"
#include "platform/system/Application.h"

namespace standard {

namespace {

std::unique_ptr<PublishSettings>& Cached() {
    static std::unique_ptr<PublishSettings> settings;
    return settings;
}

// Kept apart from the cache so that it outlives a Reload; empty means no override.
std::string& DomainOverride() {
    static std::string domain;
    return domain;
}

}  // namespace

PublishSettings PublishSettings::FromProject() {
    PublishSettings out;
    const platform::ProjectSettings* project = platform::AssetDatabase::Project();
    if (!project) return out;
    const auto& values = project->publishing;
    // A missing key leaves the default, but a key present with an empty text replaces the default
    // with that empty text.
    auto text = [&values](const char* key, std::string& field) {
        if (auto found = values.find(key); found != values.end()) field = found->second;
    };
    auto number = [&values](const char* key, int& field) {
        auto found = values.find(key);
        if (found == values.end()) return;
        const std::string& value = found->second;
        int parsed = 0;
        auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
        // from_chars stops at the first character that does not fit: "12a" parses as 12 with end
        // on the a, so the end check is what refuses it. An empty or overflowing text comes back
        // as an error.
        if (error != std::errc() || end != value.data() + value.size()) {
            platform::LogWarning("project.json: publishing." + std::string(key) + ": \"" + value +
                                 "\" is not a whole number; using " + std::to_string(field));
            return;
        }
        field = parsed;
    };
    // The four date parts are judged together on a copy: year 2027 with month 13 falls back to the
    // whole default date, not to 2027 with the default month. The text entries must be read after
    // this, since out = read would overwrite them.
    PublishSettings read = out;
    number("releaseYear", read.releaseYear);
    number("releaseMonth", read.releaseMonth);
    number("releaseDay", read.releaseDay);
    number("releaseHour", read.releaseHour);
    if (read.ReleaseDate().IsValid()) {
        out = read;
    } else {
        platform::LogWarning("project.json: publishing: release date " + std::to_string(read.releaseYear) +
                             "-" + std::to_string(read.releaseMonth) + "-" + std::to_string(read.releaseDay) +
                             " hour " + std::to_string(read.releaseHour) + " is not a date; using " +
                             out.ReleaseDate().ToString());
    }
    text("domain", out.domain);
    text("controllerFolder", out.controllerFolder);
    text("gameFolder", out.gameFolder);
    text("androidProductPage", out.androidProductPage);
    text("iosProductPage", out.iosProductPage);
    text("androidStorePrefix", out.androidStorePrefix);
    text("iosStorePrefix", out.iosStorePrefix);
    text("androidDeveloperStore", out.androidDeveloperStore);
    text("iosDeveloperStore", out.iosDeveloperStore);
    text("facebookPage", out.facebookPage);
    text("instagramPage", out.instagramPage);
    text("twitterPage", out.twitterPage);
    text("supportMail", out.supportMail);
    return out;
}

// The reference holds until the next Reload or SetDomainOverride, both of which destroy the object
// behind it.
const PublishSettings& PublishSettings::Current() {
    std::unique_ptr<PublishSettings>& cached = Cached();
    if (!cached) {
        cached = std::make_unique<PublishSettings>(FromProject());
        if (!DomainOverride().empty()) cached->domain = DomainOverride();
        platform::Application::SetAllowedAddressPrefixes(cached->StorePrefixes());
    }
    return *cached;
}

void PublishSettings::Reload() {
    Cached().reset();
}

void PublishSettings::SetDomainOverride(std::string domain) {
    DomainOverride() = std::move(domain);
    Reload();
}

std::vector<std::string> PublishSettings::StorePrefixes() const {
    std::vector<std::string> prefixes;
    // Every address starts with the empty text, so an unset prefix is left out rather than passed
    // on as one that matches anything.
    for (const std::string& prefix : {androidStorePrefix, iosStorePrefix})
        if (!prefix.empty()) prefixes.push_back(prefix);
    return prefixes;
}

}  // namespace standard
