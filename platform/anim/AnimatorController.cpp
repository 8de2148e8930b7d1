#include "platform/anim/AnimatorController.h"

#include <nlohmann/json.hpp>

#include "platform/anim/CurveReader.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/JsonDocument.h"

namespace platform {

namespace {

using json = nlohmann::ordered_json;

/// Names from content files are shown cut short.
std::string Quoted(std::string_view text) {
    return JsonDocument::Quote(text);
}

class ControllerReader {
public:
    explicit ControllerReader(std::string_view file) : file(file) {}

    Result<std::shared_ptr<AnimatorController>> Read(const json& doc) {
        if (!doc.is_object()) return Fail("(file)", "a controller file holds an object");
        auto c = std::make_shared<AnimatorController>();
        for (const auto& [key, value] : doc.items())
            if (key != "defaultState" && key != "triggers" && key != "states" && key != "transitions")
                return Fail("(file)", "unknown key " + Quoted(key) +
                                          " (defaultState, triggers, states or transitions)");
        if (auto it = doc.find("triggers"); it != doc.end()) {
            if (!it->is_array()) return Fail("triggers", "expected a list of names");
            for (std::size_t i = 0; i < it->size(); ++i) {
                const json& t = (*it)[i];
                std::string at = "triggers[" + std::to_string(i) + "]";
                if (!t.is_string() || t.get_ref<const std::string&>().empty())
                    return Fail(at, "expected a name");
                if (c->FindTrigger(t.get_ref<const std::string&>()) >= 0)
                    return Fail(at, "trigger " + JsonDocument::Excerpt(t) + " is named twice");
                c->triggers.push_back(t.get<std::string>());
            }
        }
        auto states = doc.find("states");
        if (states == doc.end() || !states->is_array() || states->empty())
            return Fail("states", "expected a list of at least one state");
        for (std::size_t i = 0; i < states->size(); ++i) {
            Result<void> read = ReadState((*states)[i], "states[" + std::to_string(i) + "]", *c);
            if (!read) return Error{read.ErrorMessage()};
        }
        if (auto it = doc.find("defaultState"); it != doc.end()) {
            c->defaultState = it->is_string() ? c->FindState(it->get_ref<const std::string&>()) : -1;
            if (c->defaultState < 0) return Fail("defaultState", "no state " + JsonDocument::Excerpt(*it));
        }
        if (auto it = doc.find("transitions"); it != doc.end()) {
            if (!it->is_array()) return Fail("transitions", "expected a list of transitions");
            for (std::size_t i = 0; i < it->size(); ++i) {
                Result<void> read = ReadTransition((*it)[i], "transitions[" + std::to_string(i) + "]", *c);
                if (!read) return Error{read.ErrorMessage()};
            }
        }
        return c;
    }

private:
    std::string file;

    Error Fail(const std::string& at, const std::string& message) const {
        return Error{file + ": " + at + ": " + message};
    }

    Result<void> ReadState(const json& j, const std::string& at, AnimatorController& c) {
        if (!j.is_object()) return Fail(at, "a state is an object");
        AnimatorController::State state;
        auto name = j.find("name");
        if (name == j.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
            return Fail(at, "a state needs a \"name\"");
        state.name = name->get<std::string>();
        if (c.FindState(state.name) >= 0) return Fail(at, "state " + Quoted(state.name) + " is named twice");
        for (const auto& [key, value] : j.items()) {
            if (key == "name") continue;
            if (key == "clip") {
                if (value.is_null()) continue;
                if (!value.is_string()) return Fail(at + ".clip", "expected a clip name");
                Result<std::shared_ptr<AnimationClip>> clip = AnimationClip::Load(value.get<std::string>());
                if (!clip) return Fail(at + ".clip", clip.ErrorMessage());
                state.clip = clip.Value();
            } else if (key == "speed") {
                if (!detail::ReadFiniteFloat(value, state.speed) || state.speed < 0)
                    return Fail(at + ".speed", "expected a number from 0");
            } else {
                return Fail(at, "unknown key " + Quoted(key) + " (name, clip or speed)");
            }
        }
        c.states.push_back(std::move(state));
        return {};
    }

    Result<void> ReadTransition(const json& j, const std::string& at, AnimatorController& c) {
        if (!j.is_object()) return Fail(at, "a transition is an object");
        AnimatorController::Transition t;
        bool from = false, any = false, to = false;
        for (const auto& [key, value] : j.items()) {
            if (key == "from" || key == "to") {
                int state = value.is_string() ? c.FindState(value.get_ref<const std::string&>()) : -1;
                if (state < 0) return Fail(at + "." + key, "no state " + JsonDocument::Excerpt(value));
                (key == "from" ? t.from : t.to) = state;
                (key == "from" ? from : to) = true;
            } else if (key == "anyState") {
                if (!value.is_boolean()) return Fail(at + ".anyState", "expected true or false");
                any = value.get<bool>();
            } else if (key == "trigger") {
                t.trigger = value.is_string() ? c.FindTrigger(value.get_ref<const std::string&>()) : -1;
                if (t.trigger < 0)
                    return Fail(at + ".trigger",
                                "no trigger " + JsonDocument::Excerpt(value) + " in \"triggers\"");
            } else if (key == "atEnd") {
                if (!value.is_boolean()) return Fail(at + ".atEnd", "expected true or false");
                t.atEnd = value.get<bool>();
            } else {
                return Fail(at, "unknown key " + Quoted(key) + " (from, anyState, to, trigger or atEnd)");
            }
        }
        if (from == any) return Fail(at, "a transition needs either \"from\" or \"anyState\": true");
        if (any) t.from = AnimatorController::kAnyState;
        if (!to) return Fail(at, "a transition needs a \"to\" state");
        if (t.trigger < 0 && !t.atEnd) return Fail(at, "a transition needs a \"trigger\" or \"atEnd\": true");
        c.transitions.push_back(t);
        return {};
    }
};

}  // namespace

Result<std::shared_ptr<AnimatorController>> AnimatorController::Parse(std::string_view file,
                                                                      std::string_view text) {
    Result<json> doc = detail::ParseJson(file, text);
    if (!doc) return Error{doc.ErrorMessage()};
    return ControllerReader(file).Read(doc.Value());
}

Result<std::shared_ptr<AnimatorController>> AnimatorController::Load(std::string_view name) {
    return AssetDatabase::Load<AnimatorController>(name);
}

int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return int(i);
    return -1;
}

int AnimatorController::FindTrigger(std::string_view name) const {
    for (std::size_t i = 0; i < triggers.size(); ++i)
        if (triggers[i] == name) return int(i);
    return -1;
}

}  // namespace platform
