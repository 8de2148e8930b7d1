/*
 * Turns the JSON text of a clip into an AnimationClip and maps playhead time onto it. Parse hands
 * the parsed document to a ClipReader, which fills a fresh clip key by key and stops at the first
 * error. Type.field tracks are looked up in ComponentRegistry while reading, so component types
 * have to be registered before a clip that names them is parsed. Whether nodes and methods exist
 * needs a scene: CheckTargets answers that with a trial bind.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/anim/ClipBinding.h"
#include "platform/anim/CurveReader.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/JsonDocument.h"
#include "platform/scene/Node.h"

namespace platform {

namespace {

using json = nlohmann::ordered_json;

// The position in either table is the slot in AnimationTrack::curves, so "y" and "g" both mean
// curves[1]. ChannelIndex reads up to ChannelCount() entries, so neither table may be shorter than
// kMaxChannels.
constexpr std::string_view kVectorChannels[] = {"x", "y", "z", "w"};
constexpr std::string_view kColourChannels[] = {"r", "g", "b", "a"};

std::string Seconds(float t) {
    std::ostringstream s;
    s << t << " s";
    return s.str();
}

/// Names from content files are shown cut short.
std::string Quoted(std::string_view text) {
    return JsonDocument::Quote(text);
}

/// Finds a field's kind on a made instance of a component type.
struct KindFinder final : FieldVisitor {
    std::string_view wanted;
    const FieldType* type = nullptr;
    void Field(std::string_view name, void*, const FieldType& t) override {
        if (!type && name == wanted) type = &t;
    }
};

// Reads one document. Helpers that return bool call Fail before they return false, so `failure` is
// set when Read dereferences it; a new error path has to do the same. The form `(Fail(...),
// false)` drops the returned Error and keeps the stored text.
class ClipReader {
public:
    explicit ClipReader(std::string_view file) : file(file) {}

    // Keys may come in any order, so checks that relate length, wrap and events wait until the
    // loop is done. An empty object passes: it gives a clip of length 0 with the wrap mode Once.
    Result<std::shared_ptr<AnimationClip>> Read(const json& doc, std::string_view name) {
        auto clip = std::make_shared<AnimationClip>();
        clip->name =
            std::string(name.substr(name.rfind('/') == std::string_view::npos ? 0 : name.rfind('/') + 1));
        if (!doc.is_object()) return Fail("(file)", "a clip file holds an object");
        bool lengthGiven = false;
        for (const auto& [key, value] : doc.items()) {
            if (key == "length") {
                if (!detail::ReadFiniteFloat(value, clip->length) || clip->length < 0)
                    return Fail("length", "expected seconds from 0");
                // A flag, because 0 is a valid length to write in the file and cannot double as
                // "not given".
                lengthGiven = true;
            } else if (key == "wrap") {
                bool known = false;
                constexpr auto names = LimberEnumNames(WrapMode{});
                // The place of a name in the list is cast to the enum, so WrapMode has to count up
                // from 0 in the same order. The is_string test guards get_ref, which throws on
                // other types.
                for (std::size_t i = 0; value.is_string() && i < names.size(); ++i)
                    if (names[i] == value.get_ref<const std::string&>()) {
                        clip->wrapMode = WrapMode(i);
                        known = true;
                    }
                if (!known) return Fail("wrap", "expected Once, Loop, PingPong or ClampForever");
            } else if (key == "tracks") {
                if (!value.is_array()) return Fail("tracks", "expected a list of tracks");
                for (std::size_t i = 0; i < value.size(); ++i) {
                    AnimationTrack track;
                    std::string at = "tracks[" + std::to_string(i) + "]";
                    if (!ReadTrack(value[i], at, track)) return Error{*failure};
                    clip->tracks.push_back(std::move(track));
                }
            } else if (key == "events") {
                if (!value.is_array()) return Fail("events", "expected a list of events");
                for (std::size_t i = 0; i < value.size(); ++i) {
                    AnimationEvent event;
                    if (!ReadEvent(value[i], "events[" + std::to_string(i) + "]", event))
                        return Error{*failure};
                    clip->AddEvent(std::move(event));
                }
            } else {
                return Fail("(file)", "unknown key " + Quoted(key) + " (length, wrap, tracks or events)");
            }
        }
        // Without a given length the clip lasts until its last key or event: keys up to 1.5 and an
        // event at 2 give 2.
        float end = 0;
        for (const AnimationTrack& t : clip->tracks) end = std::max(end, t.EndTime());
        for (const AnimationEvent& e : clip->events) end = std::max(end, e.time);
        if (!lengthGiven) clip->length = end;
        // This can fail only for a given length, since a derived one reaches the last event. Keys
        // past a given length are accepted.
        for (std::size_t i = 0; i < clip->events.size(); ++i)
            if (clip->events[i].time > clip->length)
                return Fail("events[" + std::to_string(i) + "]",
                            "an event at " + Seconds(clip->events[i].time) + " lies past the clip's length " +
                                Seconds(clip->length));
        // Tested once the length is settled, so it also catches a Loop clip whose keys and events
        // all sit at 0.
        if (clip->length <= 0 && (clip->wrapMode == WrapMode::Loop || clip->wrapMode == WrapMode::PingPong))
            return Fail("length", "a looping clip needs a length above 0");
        return clip;
    }

private:
    std::string file;
    std::optional<std::string> failure;

    Error Fail(const std::string& at, const std::string& message) {
        failure = file + ": " + at + ": " + message;
        return Error{*failure};
    }

    bool ReadProperty(const json& j, const std::string& at, AnimationTrack& track) {
        if (!j.is_string())
            return (Fail(at, "expected position, rotation, scale, active or Type.field"), false);
        const std::string& p = j.get_ref<const std::string&>();
        if (p == "position")
            track.property = AnimatedProperty::Position;
        else if (p == "rotation")
            track.property = AnimatedProperty::Rotation;
        else if (p == "scale")
            track.property = AnimatedProperty::Scale;
        else if (p == "active")
            track.property = AnimatedProperty::Active;
        else {
            // The first dot splits the name: "Image.color" has it at 5, giving type "Image" and
            // field "color". Without a dot, or with nothing on one side of it (".color",
            // "Image."), there is no type or no field to look up.
            std::size_t dot = p.find('.');
            if (dot == std::string::npos || dot == 0 || dot + 1 == p.size())
                return (Fail(at, "unknown property " + Quoted(p) +
                                     " (position, rotation, scale, active or Type.field)"),
                        false);
            track.property = AnimatedProperty::Field;
            track.componentType = p.substr(0, dot);
            track.fieldName = p.substr(dot + 1);
            const ComponentType* type = ComponentRegistry::Find(track.componentType);
            if (!type)
                return (Fail(at, "unknown property " + Quoted(p) + ": no component type " +
                                     Quoted(track.componentType)),
                        false);
            // A type that can be made is checked now; an abstract one when the clip is bound.
            if (std::unique_ptr<Component> probe = type->Create()) {
                // Fields are visited on an instance, so the probe lives just for this block. When
                // Create gives none, fieldKind stays Custom, which ChannelCount and ChannelIndex
                // take as up to four channels under either set of names.
                KindFinder finder;
                finder.wanted = track.fieldName;
                type->VisitFields(*probe, finder);
                if (!finder.type || ChannelCountOf(finder.type->kind) == 0)
                    return (Fail(at, "unknown property " + Quoted(p) + ": " + track.componentType +
                                         " has no float, vector or colour field " + Quoted(track.fieldName)),
                            false);
                track.fieldKind = finder.type->kind;
            }
        }
        return true;
    }

    bool ReadCurve(const json& j, const std::string& at, AnimationCurve& out) {
        Result<AnimationCurve> curve = detail::ReadAnimationCurve(j);
        if (!curve) return (Fail(at, curve.ErrorMessage()), false);
        out = std::move(curve.Value());
        return true;
    }

    bool ReadTrack(const json& j, const std::string& at, AnimationTrack& track) {
        if (!j.is_object()) return (Fail(at, "a track is an object"), false);
        auto property = j.find("property");
        if (property == j.end()) return (Fail(at, "a track needs a \"property\""), false);
        // Read ahead of the other keys, wherever it stands in the object: the curve keys below
        // need the property and field kind to know which channels exist.
        if (!ReadProperty(*property, at + ".property", track)) return false;
        bool any = false;
        for (const auto& [key, value] : j.items()) {
            if (key == "property") continue;
            if (key == "path") {
                if (!value.is_string()) return (Fail(at + ".path", "expected a path of node names"), false);
                track.path = value.get<std::string>();
            } else if (key == "curve") {
                // A field of an abstract type is checked when bound.
                if (track.ChannelCount() != 1 &&
                    !(track.property == AnimatedProperty::Field && track.fieldKind == FieldKind::Custom))
                    return (
                        Fail(at + ".curve", track.PropertyName() + " has several channels: use \"curves\""),
                        false);
                // Slot 0 is the one slot of a float or of active. A field of unknown kind reports
                // 4 channels but may turn out to be a float, so it gets this far too.
                if (!ReadCurve(value, at + ".curve", track.curves[0])) return false;
                any = true;
            } else if (key == "curves") {
                if (!value.is_object())
                    return (Fail(at + ".curves", "expected {\"x\": curve, ...} or {\"r\": curve, ...}"),
                            false);
                for (const auto& [channel, curve] : value.items()) {
                    int index = ChannelIndex(track, channel);
                    if (index < 0)
                        return (Fail(at + ".curves",
                                     "unknown channel " + Quoted(channel) + " of " + track.PropertyName()),
                                false);
                    if (!ReadCurve(curve, at + ".curves." + channel, track.curves[std::size_t(index)]))
                        return false;
                    any = true;
                }
            } else {
                return (Fail(at, "unknown key " + Quoted(key) + " (path, property, curve or curves)"), false);
            }
        }
        // `any` tells that a channel was named, so "curves": {} ends here just like a track with
        // neither key.
        if (!any) return (Fail(at, "a track needs a \"curve\" or \"curves\""), false);
        return true;
    }

    // Slot of a channel name, or -1. A Color field takes r, g, b, a; a field of unknown kind takes
    // either set; others take x, y, z, w up to their channel count. So "a" of a Color field is 3,
    // while "w" of position is -1.
    static int ChannelIndex(const AnimationTrack& track, std::string_view channel) {
        int count = track.ChannelCount();
        bool colour = track.property == AnimatedProperty::Field &&
                      (track.fieldKind == FieldKind::Color || track.fieldKind == FieldKind::Custom);
        bool vector = track.fieldKind != FieldKind::Color;
        for (int i = 0; i < count; ++i) {
            if (vector && kVectorChannels[i] == channel) return i;
            if (colour && kColourChannels[i] == channel) return i;
        }
        if (count == 1 && channel == "value") return 0;
        return -1;
    }

    bool ReadEvent(const json& j, const std::string& at, AnimationEvent& event) {
        if (!j.is_object() || !j.contains("time") || !j.contains("method"))
            return (Fail(at, "expected {\"time\": seconds, \"method\": \"Name\"}"), false);
        for (const auto& [key, value] : j.items()) {
            if (key == "time") {
                if (!detail::ReadFiniteFloat(value, event.time) || event.time < 0)
                    return (Fail(at + ".time", "expected seconds from 0"), false);
            } else if (key == "method") {
                if (!value.is_string() || value.get_ref<const std::string&>().empty())
                    return (Fail(at + ".method", "expected a method name"), false);
                event.method = value.get<std::string>();
            } else if (key == "argument") {
                using A = AnimationEvent::Argument;
                // The order of tests decides the type: true is Bool, 2 is Int, 2.5 is Float. Whole
                // numbers from -2147483647 to 2147483647 count as Int; a larger one falls through
                // to the float test. Without an "argument" the event keeps None.
                if (value.is_boolean()) {
                    event.argument = A::Bool;
                    event.number = value.get<bool>() ? 1 : 0;
                } else if (value.is_number_integer() && std::fabs(value.get<double>()) < 2147483648.0) {
                    event.argument = A::Int;
                    event.number = value.get<double>();
                } else if (float f = 0; detail::ReadFiniteFloat(value, f)) {
                    event.argument = A::Float;
                    event.number = f;
                } else if (value.is_string()) {
                    event.argument = A::String;
                    event.text = value.get<std::string>();
                } else {
                    return (Fail(at + ".argument", "expected a number, true or false, or a text"), false);
                }
            } else {
                return (Fail(at, "unknown key " + Quoted(key) + " (time, method or argument)"), false);
            }
        }
        return true;
    }
};

}  // namespace

Result<std::shared_ptr<AnimationClip>> AnimationClip::Parse(std::string_view file, std::string_view name,
                                                            std::string_view text) {
    Result<json> doc = detail::ParseJson(file, text);
    if (!doc) return Error{doc.ErrorMessage()};
    return ClipReader(file).Read(doc.Value(), name);
}

Result<std::shared_ptr<AnimationClip>> AnimationClip::Load(std::string_view name) {
    return AssetDatabase::Load<AnimationClip>(name);
}

// Uses a binary search, so `events` has to be sorted already, also when other code fills it
// directly. With events at 0.5 and 1, another at 0.5 lands between them.
void AnimationClip::AddEvent(AnimationEvent event) {
    auto at = std::upper_bound(events.begin(), events.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events.insert(at, std::move(event));
}

float AnimationClip::WrapTime(double elapsed) const {
    // Stays ahead of the divisions below, which a length of 0 would break.
    if (elapsed <= 0 || length <= 0) return 0;
    double l = length;
    switch (wrapMode) {
        case WrapMode::Once:
        case WrapMode::ClampForever:
            return float(std::min(elapsed, l));
        case WrapMode::Loop:
            // At length 1.5, 3.2 seconds are two full passes and 0.2 into the third. Exactly 1.5
            // gives 0, the start of the next pass.
            return float(elapsed - l * std::floor(elapsed / l));
        case WrapMode::PingPong: {
            // A cycle is one pass forward and one back. At length 1.5 the cycle is 3, so 2 seconds
            // lie past the turn and give 3 - 2 = 1.
            double local = elapsed - 2 * l * std::floor(elapsed / (2 * l));
            return float(local <= l ? local : 2 * l - local);
        }
    }
    return 0;
}

Result<void> AnimationClip::CheckTargets(Node& root) const {
    // Binding resolves everything a sample needs; a clip that binds is a clip that plays.
    auto alias = std::shared_ptr<const AnimationClip>(std::shared_ptr<const AnimationClip>{}, this);
    // `alias` is built on an empty shared_ptr, so it points at this clip without owning it or
    // needing a shared_ptr that does. That holds because `bound` ends with this call; it must not
    // be kept longer.
    Result<ClipBinding> bound = ClipBinding::Bind(alias, root);
    if (!bound) return Error{bound.ErrorMessage()};
    return {};
}

}  // namespace platform
