/*
 * Reads a play script from JSON into checked steps and writes one back as JSON. Load fetches the
 * text and hands it to Parse, which checks the top-level fields and gives each element of "steps"
 * to a StepReader. The reader picks the step's kind from the one key that names it, then fills in
 * only that kind's fields. The first error ends the parse, and each level puts its own place in
 * front of the message, so the caller gets the source, the step number and the reason. ToJson uses
 * the same field names, so a change to the format has to be made on both sides.
 */
#include "game/play/PlayScript.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <set>

#include "game/play/LivePlayer.h"
#include "platform/assets/JsonTree.h"
#include "platform/core/CheckedFile.h"
#include "platform/core/ShownText.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

using platform::JsonValue;
using platform::MakeError;
using platform::Result;

namespace {

// The error texts in Parse and Seconds spell out this limit and the next as plain numbers, so they
// have to change together.
constexpr int kMaxWindowSide = 8192;
// Longer than any attempt needs; keeps a typo ("wait": 1e9) from hanging a proof run.
constexpr double kMaxSeconds = 3600;

std::string PartNames() {
    std::string names;
    for (std::string_view name : LimberEnumNames(BodyPart{}))
        if (name != "None") names += (names.empty() ? "" : ", ") + std::string(name);
    return names;
}

// Turns the index straight into the enum value, so the names must be listed in value order from 0.
// Index 0 is left out, which makes the name at that place an unknown part in a script.
std::optional<BodyPart> PartByName(std::string_view name) {
    auto names = LimberEnumNames(BodyPart{});
    for (std::size_t i = 1; i < names.size(); ++i)
        if (names[i] == name) return static_cast<BodyPart>(i);
    return std::nullopt;
}

// Reads one step; errors are the step's own part of the message.
class StepReader {
public:
    // Keeps references to both arguments, so the reader must not outlive either of them.
    StepReader(const JsonValue& value, ScriptStep& step) : value(value), step(step) {}

    Result<void> Read() {
        if (!value.IsObject()) return MakeError("a step is an object, not " + value.KindName());
        // The index found here is cast to the kind, so this order must match ScriptStep::Kind.
        static constexpr std::string_view kKinds[] = {"wait", "drag", "tap", "pointer", "key", "waitFor"};
        std::string found;
        // The loop goes on after a match so that a second kind is caught: a step with both "drag"
        // and "wait" fails, naming "wait" first because the table's order decides, not the
        // script's.
        for (std::size_t i = 0; i < std::size(kKinds); ++i)
            if (value.Has(kKinds[i])) {
                if (!found.empty())
                    return MakeError("names two kinds, \"" + found + "\" and \"" + std::string(kKinds[i]) +
                                     "\"");
                found = kKinds[i];
                step.kind = static_cast<ScriptStep::Kind>(i);
            }
        if (found.empty()) {
            auto keys = value.Keys();
            return MakeError(keys.empty() ? std::string("is empty")
                                          : "unknown step " + platform::QuotedText(keys.front()) +
                                                " (wait, drag, tap, pointer, key or waitFor)");
        }
        switch (step.kind) {
            case ScriptStep::Kind::Wait:
                return Wait();
            case ScriptStep::Kind::Drag:
                return Drag();
            case ScriptStep::Kind::Tap:
                return Tap();
            case ScriptStep::Kind::Pointer:
                return Pointer();
            case ScriptStep::Kind::Key:
                return Key();
            case ScriptStep::Kind::WaitFor:
                return WaitFor();
        }
        return {};
    }

private:
    // Refuses a step with any key outside the list, so a misspelt optional field is an error and
    // does not silently fall back to its default. The list must include the key that names the
    // kind, as that is a key of the same object.
    Result<void> Allow(std::set<std::string_view> allowed) {
        for (const std::string& key : value.Keys())
            if (!allowed.count(key)) return MakeError("unknown field " + platform::QuotedText(key));
        return {};
    }
    // Leaves `out` as it was when an optional key is absent, so the caller's default has to be in
    // place before the call. Both ends of the range are accepted: 0 and 3600 pass, -1 does not.
    Result<void> Seconds(std::string_view key, float& out, bool required) {
        JsonValue v = value.Get(key);
        if (!value.Has(key)) {
            if (required) return MakeError("needs \"" + std::string(key) + "\"");
            return {};
        }
        if (!v.IsNumber() || !std::isfinite(v.Number()) || v.Number() < 0 || v.Number() > kMaxSeconds)
            return MakeError("\"" + std::string(key) + "\" needs seconds from 0 to 3600");
        out = static_cast<float>(v.Number());
        return {};
    }
    Result<void> Point(std::string_view key, platform::vec2& out) {
        JsonValue v = value.Get(key);
        // A finite double beyond the float range would become an infinity, which a recording cannot write.
        auto coordinate = [&](std::size_t i) {
            return v.At(i).IsNumber() && std::fabs(v.At(i).Number()) <= std::numeric_limits<float>::max();
        };
        // The size is tested before the coordinates, so elements are looked at only in a list of
        // exactly two. `out` is written only once both have passed.
        if (!v.IsArray() || v.Size() != 2 || !coordinate(0) || !coordinate(1))
            return MakeError("\"" + std::string(key) + "\" needs [x, y] within the float range");
        out = platform::vec2(float(v.At(0).Number()), float(v.At(1).Number()));
        return {};
    }
    Result<std::string> Name(std::string_view key) {
        JsonValue v = value.Get(key);
        if (!v.IsString() || v.String().empty())
            return MakeError("\"" + std::string(key) + "\" needs a name");
        return v.String();
    }

    Result<void> Wait() {
        if (auto ok = Allow({"wait"}); !ok) return ok;
        return Seconds("wait", step.seconds, true);
    }
    // The target and the offset share step.to, and step.relative tells which it is. For example
    // {"drag": "HandLeft", "by": [1, 0]} gives relative = true, to = (1, 0) and the default
    // duration.
    Result<void> Drag() {
        if (auto ok = Allow({"drag", "to", "by", "seconds"}); !ok) return ok;
        auto name = Name("drag");
        if (!name) return MakeError(name.ErrorMessage());
        auto part = PartByName(*name);
        if (!part)
            return MakeError("unknown body part " + platform::QuotedText(*name) + " (" + PartNames() + ")");
        step.part = *part;
        // Set before Seconds runs, which keeps it when the script gives no duration.
        step.seconds = ScriptStep::kDefaultDragSeconds;
        step.relative = value.Has("by");
        // The two are equal when both fields are present or both are absent, so this one test
        // refuses either case.
        if (step.relative == value.Has("to"))
            return MakeError("needs either \"to\" (where the part ends) or \"by\" (how far it moves)");
        if (auto ok = Point(step.relative ? "by" : "to", step.to); !ok) return ok;
        return Seconds("seconds", step.seconds, false);
    }
    Result<void> Tap() {
        if (auto ok = Allow({"tap"}); !ok) return ok;
        auto name = Name("tap");
        if (!name) return MakeError(name.ErrorMessage());
        step.element = *name;
        return {};
    }
    Result<void> Pointer() {
        if (auto ok = Allow({"pointer", "at"}); !ok) return ok;
        auto name = Name("pointer");
        if (!name) return MakeError(name.ErrorMessage());
        if (*name == "down")
            step.phase = ScriptStep::Phase::Down;
        else if (*name == "move")
            step.phase = ScriptStep::Phase::Move;
        else if (*name == "up")
            step.phase = ScriptStep::Phase::Up;
        else
            return MakeError("unknown pointer action " + platform::QuotedText(*name) + " (down, move or up)");
        // The position is read for "up" as well as for "down" and "move".
        return Point("at", step.at);
    }
    Result<void> Key() {
        if (auto ok = Allow({"key"}); !ok) return ok;
        auto name = Name("key");
        if (!name) return MakeError(name.ErrorMessage());
        // The back key is the one key a script can press; it is stored as Escape, the key
        // PlayRecorder listens for.
        if (*name != "back") return MakeError("unknown key " + platform::QuotedText(*name) + " (back)");
        step.key = platform::Key::Escape;
        return {};
    }
    Result<void> WaitFor() {
        if (auto ok = Allow({"waitFor", "timeout"}); !ok) return ok;
        auto name = Name("waitFor");
        if (!name) return MakeError(name.ErrorMessage());
        // Accepts fewer names than the log writes: "progress" is an event name, but a script
        // cannot wait for it.
        auto event = WaitableEvent(*name);
        if (!event)
            return MakeError("unknown event " + platform::QuotedText(*name) +
                             " (clear, fail, posing, play or stage)");
        step.event = *event;
        // Without a "timeout" the step keeps the value ScriptStep starts with.
        return Seconds("timeout", step.timeout, false);
    }

    const JsonValue& value;
    ScriptStep& step;
};

// Nine significant digits are enough for a float to read back as the same value; 0.1f comes out as
// 0.100000001. With sign, point and exponent that stays well within the buffer.
std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

std::string Point(platform::vec2 p) {
    return "[" + Number(p.x) + ", " + Number(p.y) + "]";
}

}  // namespace

// Gives a short label for messages, such as "step 3 (drag HandLeft)".
std::string ScriptStep::Describe() const {
    std::string text = "step " + std::to_string(number) + " (";
    switch (kind) {
        case Kind::Wait:
            text += "wait";
            break;
        case Kind::Drag:
            text += "drag " + std::string(LivePlayer::PartName(part));
            break;
        case Kind::Tap:
            text += "tap " + platform::ShownText(element);
            break;
        case Kind::Pointer:
            text += "pointer";
            break;
        case Kind::Key:
            text += "key";
            break;
        case Kind::WaitFor:
            text += "waitFor " + std::string(PlayEventName(event));
            break;
    }
    return text + ")";
}

Result<PlayScript> PlayScript::Parse(std::string_view source, std::string_view text) {
    auto doc = platform::JsonTree::Parse(source, text);
    if (!doc) return MakeError(doc.ErrorMessage());
    JsonValue root = doc->Root();
    std::string where(source);
    if (!root.IsObject()) return MakeError(where + ": a script is an object, not " + root.KindName());
    // Unknown top-level fields are errors too, so a misspelt "stage" cannot be passed over and
    // leave the script without its stage.
    for (const std::string& key : root.Keys())
        if (key != "window" && key != "stage" && key != "steps")
            return MakeError(where + ": unknown field " + platform::QuotedText(key) +
                             " (window, stage, steps)");

    PlayScript script;
    if (root.Has("window")) {
        JsonValue w = root.Get("window");
        // Returns 0 for anything that is not a whole number in range, which works as the failure
        // mark because 0 is no valid side: 1080 stays 1080, while 1080.5, 0 and 9000 all give 0.
        // The conversion to int comes after the range test, so it cannot overflow.
        auto side = [&](std::size_t i) {
            double v = w.At(i).IsNumber() ? w.At(i).Number() : 0;
            return v >= 1 && v <= kMaxWindowSide && v == std::floor(v) ? int(v) : 0;
        };
        if (!w.IsArray() || w.Size() != 2 || !side(0) || !side(1))
            return MakeError(where + ": \"window\" needs [width, height], whole pixels from 1 to 8192");
        script.window = WindowSize{side(0), side(1)};
    }
    if (root.Has("stage")) {
        JsonValue s = root.Get("stage");
        // The upper bound of a million keeps the conversion to int below in range, and the
        // comparison with floor refuses fractions such as 2.5.
        if (!s.IsNumber() || s.Number() < 1 || s.Number() > 1e6 || s.Number() != std::floor(s.Number()))
            return MakeError(where + ": \"stage\" needs a stage number, 1 or more");
        script.stage = int(s.Number());
    }
    JsonValue steps = root.Get("steps");
    // An empty list is accepted and gives a script without steps.
    if (!steps.IsArray()) return MakeError(where + ": \"steps\" needs a list of steps");
    for (std::size_t i = 0; i < steps.Size(); ++i) {
        ScriptStep step;
        // Counted from 1, so that Describe and the error message below name a step alike.
        step.number = int(i) + 1;
        // The reader is used within the expression that creates it; if At returns a temporary,
        // that lives just long enough, while a reader kept in a variable would be left with a
        // dangling reference.
        auto read = StepReader(steps.At(i), step).Read();
        if (!read) return MakeError(where + ": step " + std::to_string(i + 1) + ": " + read.ErrorMessage());
        script.steps.push_back(std::move(step));
    }
    return script;
}

Result<PlayScript> PlayScript::Load(const std::string& path) {
    // The size limit applies before any parsing, and the path then serves as the source name in
    // Parse's messages.
    auto text = platform::CheckedFile::Read(path, kMaxFileBytes);
    if (!text) return MakeError(text.ErrorMessage());
    return Parse(path, *text);
}

// Builds the text by hand, one step a line. An unset window or stage is left out, so it is also
// unset when read back.
std::string PlayScript::ToJson() const {
    std::string out = "{";
    if (window)
        out +=
            " \"window\": [" + std::to_string(window->width) + ", " + std::to_string(window->height) + "],";
    // The comma can be written without looking ahead because "steps" always follows.
    if (stage) out += " \"stage\": " + std::to_string(*stage) + ",";
    out += "\n  \"steps\": [";
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const ScriptStep& s = steps[i];
        // The separator goes in front of each step but the first, since JSON allows no comma after
        // the last one.
        out += i ? ",\n    " : "\n    ";
        switch (s.kind) {
            case ScriptStep::Kind::Wait:
                out += "{ \"wait\": " + Number(s.seconds) + " }";
                break;
            case ScriptStep::Kind::Drag:
                // The duration is written even when it equals the default, so a saved script keeps
                // its timing if that default changes.
                out += "{ \"drag\": \"" + std::string(LivePlayer::PartName(s.part)) + "\", \"" +
                       (s.relative ? "by" : "to") + "\": " + Point(s.to) +
                       ", \"seconds\": " + Number(s.seconds) + " }";
                break;
            case ScriptStep::Kind::Tap:
                // The element's name is free text and goes through Quote; the other strings
                // written here come from fixed sets of names.
                out += "{ \"tap\": " + platform::JsonTree::Quote(s.element) + " }";
                break;
            case ScriptStep::Kind::Pointer: {
                const char* phase = s.phase == ScriptStep::Phase::Down   ? "down"
                                    : s.phase == ScriptStep::Phase::Move ? "move"
                                                                         : "up";
                out += "{ \"pointer\": \"" + std::string(phase) + "\", \"at\": " + Point(s.at) + " }";
                break;
            }
            case ScriptStep::Kind::Key:
                out += "{ \"key\": \"back\" }";
                break;
            case ScriptStep::Kind::WaitFor:
                out += "{ \"waitFor\": \"" + std::string(PlayEventName(s.event)) +
                       "\", \"timeout\": " + Number(s.timeout) + " }";
                break;
        }
    }
    return out + " ] }\n";
}

}  // namespace game
