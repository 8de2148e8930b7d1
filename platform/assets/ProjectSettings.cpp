/*
 * Turns the project file into settings and refuses anything it does not know. Load reads the file
 * within its size limit and hands the text to Parse, which fills a fresh object key by key and
 * returns it only when everything passed, so a caller never sees half-read settings. The readers
 * begin their messages with the key at fault, and Parse puts the file name in front. Keys left out
 * keep the defaults of the struct. Parsing does not touch the shared layer names; that takes a
 * separate call to ApplyLayers.
 */
#include "platform/assets/ProjectSettings.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/assets/JsonDocument.h"
#include "platform/core/CheckedFile.h"
#include "platform/scene/Layers.h"

namespace platform {

namespace {

using json = JsonDocument::Value;

constexpr int kMaxMultisampling = 16;

// Accepts integers only: 60.0 is refused because the parser stores it as a floating-point number.
// The range is tested in 64 bits before narrowing, so 4294967297 is refused and does not wrap to
// 1.
Result<int> ReadInt(const json& j, std::string_view key, int low, int high) {
    if (!j.is_number_integer() || j.get<long long>() < low || j.get<long long>() > high)
        return Error{std::string(key) + ": expected a whole number from " + std::to_string(low) + " to " +
                     std::to_string(high)};
    return int(j.get<long long>());
}

// "width" and "height" of an object that holds both.
Result<std::pair<int, int>> ReadWidthHeight(const json& j, std::string_view key) {
    // Indexing a const object by a key it lacks is undefined in the library, so callers must have
    // checked that both members exist.
    Result<int> w = ReadInt(j["width"], std::string(key) + ".width", 1, 16384);
    if (!w) return Error{w.ErrorMessage()};
    Result<int> h = ReadInt(j["height"], std::string(key) + ".height", 1, 16384);
    if (!h) return Error{h.ErrorMessage()};
    return std::pair{w.Value(), h.Value()};
}

Result<std::pair<int, int>> ReadSize(const json& j, std::string_view key) {
    // Exactly two members, with both names present, leaves no room for a stray key.
    if (!j.is_object() || j.size() != 2 || !j.contains("width") || !j.contains("height"))
        return Error{std::string(key) + ": expected {\"width\": w, \"height\": h}"};
    return ReadWidthHeight(j, key);
}

// The window block: its size, and optionally its multisampling ("msaa": a sample count or "auto").
Result<void> ReadWindow(const json& j, ProjectSettings& out) {
    if (!j.is_object() || !j.contains("width") || !j.contains("height"))
        return Error{"window: expected {\"width\": w, \"height\": h, \"msaa\": samples or \"auto\"}"};
    // With "msaa" optional, a count of members could not tell it from a misspelt key, so each name
    // is compared.
    for (const auto& [key, value] : j.items())
        if (key != "width" && key != "height" && key != "msaa")
            return Error{"window: unknown key " + JsonDocument::Quote(key)};
    Result<std::pair<int, int>> size = ReadWidthHeight(j, "window");
    if (!size) return Error{size.ErrorMessage()};
    out.windowWidth = size.Value().first;
    out.windowHeight = size.Value().second;
    // Any other string falls through to ReadInt, which refuses it as not a number; "high" gives
    // "window.msaa: expected a whole number from 0 to 16 or "auto"".
    if (!j.contains("msaa") || (j["msaa"].is_string() && j["msaa"].get<std::string>() == "auto")) {
        out.windowMultisampling.reset();
        return {};
    }
    Result<int> samples = ReadInt(j["msaa"], "window.msaa", 0, kMaxMultisampling);
    if (!samples) return Error{samples.ErrorMessage() + " or \"auto\""};
    out.windowMultisampling = samples.Value();
    return {};
}

// Walks the keys in file order and stops at the first fault, possibly with `out` partly filled.
// The parser has already refused repeated keys, so each block is read at most once and the lists
// start empty.
Result<void> ReadInto(const json& doc, ProjectSettings& out) {
    if (!doc.is_object()) return Error{"the project file must hold an object"};
    for (const auto& [key, value] : doc.items()) {
        if (key == "productName" || key == "companyName" || key == "version") {
            if (!value.is_string()) return Error{key + ": expected a string"};
            (key == "productName"   ? out.productName
             : key == "companyName" ? out.companyName
                                    : out.version) = value.get<std::string>();
        } else if (key == "layers") {
            if (!value.is_object()) return Error{"layers: expected {\"Name\": number, ...}"};
            for (const auto& [name, number] : value.items()) {
                // The bounds match the 32 slots of `layers`, so the number can index the array
                // without another check.
                Result<int> n = ReadInt(number, "layers." + name, 0, 31);
                if (!n) return Error{n.ErrorMessage()};
                // An empty string marks a free slot, so an empty name would leave its number
                // looking unused.
                if (name.empty()) return Error{"layers: a layer needs a name"};
                // Two names may not share a number: {"Default": 0, "Ground": 0} fails at "Ground"
                // because slot 0 already holds "Default".
                if (!out.layers[n.Value()].empty())
                    return Error{"layers." + name + ": layer " + std::to_string(n.Value()) +
                                 " is already named \"" + out.layers[n.Value()] + "\""};
                out.layers[n.Value()] = name;
            }
        } else if (key == "tags") {
            if (!value.is_array()) return Error{"tags: expected a list of names"};
            for (const json& tag : value) {
                if (!tag.is_string() || tag.get<std::string>().empty())
                    return Error{"tags: expected a list of names"};
                out.tags.push_back(tag.get<std::string>());
            }
        } else if (key == "window") {
            if (Result<void> window = ReadWindow(value, out); !window) return window;
        } else if (key == "referenceResolution") {
            Result<std::pair<int, int>> size = ReadSize(value, key);
            if (!size) return Error{size.ErrorMessage()};
            out.referenceWidth = size.Value().first;
            out.referenceHeight = size.Value().second;
        } else if (key == "targetFrameRate") {
            Result<int> rate = ReadInt(value, key, -1, 1000);
            if (!rate) return Error{rate.ErrorMessage()};
            out.targetFrameRate = rate.Value();
        } else if (key == "publishing") {
            if (!value.is_object()) return Error{"publishing: expected an object of strings"};
            for (const auto& [name, text] : value.items()) {
                if (!text.is_string()) return Error{"publishing." + name + ": expected a string"};
                out.publishing[name] = text.get<std::string>();
            }
        } else {
            // Refusing unknown keys makes a misspelt setting fail, where skipping it would
            // silently leave the default in force.
            return Error{"unknown key " + JsonDocument::Quote(key)};
        }
    }
    // Tested after the loop, since "layers" may stand anywhere or be missing; even an empty object
    // {} fails here.
    if (out.layers[0].empty()) return Error{"layers: layer 0 must be named (it is the default layer)"};
    return {};
}

}  // namespace

Result<ProjectSettings> ProjectSettings::Parse(std::string_view file, std::string_view text) {
    Result<json> doc = JsonDocument::Parse(file, text);
    // Passed on unchanged, because the document parser has already put the file name in its
    // message.
    if (!doc) return Error{doc.ErrorMessage()};
    ProjectSettings settings;
    Result<void> read = ReadInto(doc.Value(), settings);
    if (!read) return Error{std::string(file) + ": " + read.ErrorMessage()};
    return settings;
}

Result<ProjectSettings> ProjectSettings::Load(const std::filesystem::path& path) {
    Result<std::string> text = CheckedFile::Read(path, kMaxBytes);
    if (!text) return Error{text.ErrorMessage()};
    return Parse(path.filename().string(), text.Value());
}

void ProjectSettings::ApplyLayers() const {
    // Hands over every slot, the unnamed ones as empty strings.
    for (int i = 0; i < int(layers.size()); ++i) Layers::SetName(i, layers[i]);
}

// "Untagged" counts as a tag even when the project does not list it. The comparison is exact,
// including case.
bool ProjectSettings::HasTag(std::string_view tag) const {
    return tag == "Untagged" || std::find(tags.begin(), tags.end(), tag) != tags.end();
}

}  // namespace platform
