/*
 * Turns JSON values into animation curves, or into an error message when the content is refused.
 * ReadAnimationCurve picks the form from the JSON type: a list goes to ReadKeys, a string or an
 * object with "preset" goes to ReadPreset, and other objects are read option by option. Curve
 * numbers pass through ReadFiniteFloat, so a curve is built only from values a float can hold. The
 * first failure ends the read and travels back as the Error of the Result.
 */
#include "platform/anim/CurveReader.h"

#include <cfloat>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/JsonDocument.h"

namespace platform::detail {

namespace {

using json = nlohmann::ordered_json;

Result<Keyframe> ReadKey(const json& j, std::size_t index) {
    std::string where = "key " + std::to_string(index) + ": ";
    Keyframe k;
    if (j.is_array()) {
        if (j.size() != 2 && j.size() != 4)
            return Error{where + "expected [time, value] or [time, value, inTangent, outTangent]"};
        // The slots follow the order of the array: [0, 1, 0, 2] sets time 0, value 1, inTangent 0
        // and outTangent 2. With two elements the loop stops after the value, and both tangents
        // keep Keyframe's 0.
        float* slots[] = {&k.time, &k.value, &k.inTangent, &k.outTangent};
        for (std::size_t i = 0; i < j.size(); ++i)
            if (!ReadFiniteFloat(j[i], *slots[i])) return Error{where + "expected numbers"};
        return k;
    }
    if (!j.is_object()) return Error{where + "expected [time, value] or {\"time\": t, \"value\": v}"};
    // Checked before the loop, which sees only the fields that are present and could not notice a
    // missing one. Tangents may be left out and stay 0.
    if (!j.contains("time") || !j.contains("value")) return Error{where + "needs \"time\" and \"value\""};
    for (const auto& [name, value] : j.items()) {
        float* slot = name == "time"         ? &k.time
                      : name == "value"      ? &k.value
                      : name == "inTangent"  ? &k.inTangent
                      : name == "outTangent" ? &k.outTangent
                                             : nullptr;
        if (!slot) return Error{where + "unknown field " + JsonDocument::Quote(name)};
        if (!ReadFiniteFloat(value, *slot)) return Error{where + name + ": expected a number"};
    }
    return k;
}

// Stops at the first bad key. An empty list reaches FromKeys as an empty vector, and the order of
// the key times is not checked here.
Result<AnimationCurve> ReadKeys(const json& list) {
    std::vector<Keyframe> keys;
    keys.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        Result<Keyframe> key = ReadKey(list[i], i);
        if (!key) return Error{key.ErrorMessage()};
        keys.push_back(key.Value());
    }
    return AnimationCurve::FromKeys(std::move(keys));
}

// The index of a name is used as the enum value ("Loop" is at 1, so it gives WrapMode(1)), which
// ties the ENUM_NAMES list to the order of the enum. A value that is not a string skips the loop
// and gets the same error as an unknown name.
Result<WrapMode> ReadWrap(const json& j, std::string_view option) {
    constexpr auto names = LimberEnumNames(WrapMode{});
    for (std::size_t i = 0; j.is_string() && i < names.size(); ++i)
        if (names[i] == j.get_ref<const std::string&>()) return WrapMode(i);
    return Error{std::string(option) + ": expected Once, Loop, PingPong or ClampForever"};
}

Result<AnimationCurve> ReadPreset(std::string_view preset, const json* options) {
    if (preset != "linear" && preset != "easeInOut" && preset != "constant")
        return Error{"unknown curve preset " + JsonDocument::Quote(preset) +
                     " (linear, easeInOut or constant)"};
    // Defaults for options left out: a bare "linear" runs from value 0 at time 0 to value 1 at
    // time 1.
    float timeStart = 0, valueStart = 0, timeEnd = 1, valueEnd = 1, value = 0;
    bool valueGiven = false;
    if (options) {
        for (const auto& [name, v] : options->items()) {
            if (name == "preset") continue;
            float* slot = name == "timeStart"    ? &timeStart
                          : name == "valueStart" ? &valueStart
                          : name == "timeEnd"    ? &timeEnd
                          : name == "valueEnd"   ? &valueEnd
                          : name == "value"      ? &value
                                                 : nullptr;
            if (!slot)
                return Error{"preset " + std::string(preset) + ": unknown option " +
                             JsonDocument::Quote(name)};
            if (!ReadFiniteFloat(v, *slot))
                return Error{"preset " + std::string(preset) + ": " + name + ": expected a number"};
            // Remembers that "value" was written at all, since 0 is also its default. A constant
            // preset with "value": 0 and "valueStart": 3 therefore holds 0, and without "value" it
            // holds 3.
            valueGiven |= slot == &value;
        }
    }
    if (preset == "linear") return AnimationCurve::Linear(timeStart, valueStart, timeEnd, valueEnd);
    if (preset == "easeInOut") return AnimationCurve::EaseInOut(timeStart, valueStart, timeEnd, valueEnd);
    if (preset == "constant")
        return AnimationCurve::Constant(timeStart, timeEnd, valueGiven ? value : valueStart);
    return Error{"unknown curve preset " + JsonDocument::Quote(preset) + " (linear, easeInOut or constant)"};
}

}  // namespace

Result<json> ParseJson(std::string_view file, std::string_view text) {
    if (text.size() > AssetDatabase::kMaxFileBytes) return Error{std::string(file) + ": (file): too large"};
    // Bounded nesting, and no key given twice in one object.
    return JsonDocument::Parse(file, text);
}

// Leaves `out` untouched when it returns false.
bool ReadFiniteFloat(const json& value, float& out) {
    if (!value.is_number()) return false;
    double d = value.get<double>();
    // The range is tested as a double, before narrowing: 1e39 is a finite double but lies beyond
    // the largest float, and converting it would be undefined.
    if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX)) return false;
    out = float(d);
    return true;
}

Result<AnimationCurve> ReadAnimationCurve(const json& value) {
    if (value.is_null()) return AnimationCurve{};
    if (value.is_array()) return ReadKeys(value);
    if (value.is_string()) return ReadPreset(value.get_ref<const std::string&>(), nullptr);
    if (!value.is_object()) return Error{"expected a list of keys, a preset name or {\"preset\": ...}"};
    // A preset takes over the whole object, so "keys" or "preWrap" beside it is refused by
    // ReadPreset as an unknown option.
    if (auto preset = value.find("preset"); preset != value.end()) {
        if (!preset->is_string()) return Error{"preset: expected linear, easeInOut or constant"};
        return ReadPreset(preset->get_ref<const std::string&>(), &value);
    }
    AnimationCurve curve;
    for (const auto& [name, v] : value.items()) {
        if (name == "keys") {
            if (!v.is_array()) return Error{"keys: expected a list of keys"};
            Result<AnimationCurve> read = ReadKeys(v);
            if (!read) return read;
            // ReadKeys returns a whole new curve, and options arrive in the order the file wrote
            // them. Without this save, a "preWrap" written before "keys" would be lost.
            WrapMode pre = curve.preWrapMode, post = curve.postWrapMode;
            curve = std::move(read.Value());
            curve.preWrapMode = pre;
            curve.postWrapMode = post;
        } else if (name == "preWrap" || name == "postWrap") {
            Result<WrapMode> mode = ReadWrap(v, name);
            if (!mode) return Error{mode.ErrorMessage()};
            (name == "preWrap" ? curve.preWrapMode : curve.postWrapMode) = mode.Value();
        } else {
            return Error{"unknown curve option " + JsonDocument::Quote(name) +
                         " (keys, preWrap, postWrap or preset)"};
        }
    }
    return curve;
}

}  // namespace platform::detail
