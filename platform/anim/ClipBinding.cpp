#include "platform/anim/ClipBinding.h"

#include <any>
#include <cmath>
#include <string>

#include "platform/assets/JsonDocument.h"
#include "platform/scene/Node.h"

namespace platform {

namespace {

/// Finds one field of a component by name.
struct FieldFinder final : FieldVisitor {
    std::string_view wanted;
    void* value = nullptr;
    const FieldType* type = nullptr;
    void Field(std::string_view name, void* v, const FieldType& t) override {
        if (!value && name == wanted) {
            value = v;
            type = &t;
        }
    }
};

/// Names from content files are shown cut short.
std::string Quoted(std::string_view text) {
    return JsonDocument::Quote(text);
}

std::string TrackName(std::size_t index, const AnimationTrack& track) {
    return "track " + std::to_string(index) + " (" + (track.path.empty() ? "" : track.path + " ") +
           track.PropertyName() + ")";
}

/// The call of `event` on `component` when its method `info` takes the event's argument.
std::function<void(Component&)> MakeCall(const AnimationEvent& event, const MethodInfo& info) {
    using A = AnimationEvent::Argument;
    const std::any& f = info.invoker;
    if (auto* plain = std::any_cast<std::function<void(Component&)>>(&f)) {
        if (event.argument == A::None) return *plain;
        return nullptr;
    }
    switch (event.argument) {
        case A::None:
            return nullptr;
        case A::Float:
        case A::Int:
            if (auto* g = std::any_cast<std::function<void(Component&, float)>>(&f))
                return [g = *g, x = float(event.number)](Component& c) { g(c, x); };
            if (auto* g = std::any_cast<std::function<void(Component&, int)>>(&f);
                g && event.argument == A::Int)
                return [g = *g, x = int(event.number)](Component& c) { g(c, x); };
            return nullptr;
        case A::Bool:
            if (auto* g = std::any_cast<std::function<void(Component&, bool)>>(&f))
                return [g = *g, x = event.number != 0](Component& c) { g(c, x); };
            return nullptr;
        case A::String:
            if (auto* g = std::any_cast<std::function<void(Component&, std::string)>>(&f))
                return [g = *g, x = event.text](Component& c) { g(c, x); };
            return nullptr;
    }
    return nullptr;
}

const char* ArgumentText(AnimationEvent::Argument a) {
    switch (a) {
        case AnimationEvent::Argument::None:
            return "no argument";
        case AnimationEvent::Argument::Float:
            return "a number";
        case AnimationEvent::Argument::Int:
            return "a whole number";
        case AnimationEvent::Argument::Bool:
            return "true or false";
        case AnimationEvent::Argument::String:
            return "a text";
    }
    return "an argument";
}

}  // namespace

Result<ClipBinding> ClipBinding::Bind(std::shared_ptr<const AnimationClip> clip, Node& root) {
    ClipBinding b;
    b.clip = std::move(clip);
    const AnimationClip& c = *b.clip;
    b.targets.reserve(c.tracks.size());
    for (std::size_t i = 0; i < c.tracks.size(); ++i) {
        const AnimationTrack& track = c.tracks[i];
        Target t;
        t.track = &track;
        t.node = track.path.empty() ? &root : root.Find(track.path);
        if (!t.node)
            return Error{TrackName(i, track) + ": no node " + Quoted(track.path) + " below " +
                         Quoted(root.Name())};
        if (track.property == AnimatedProperty::Field) {
            const ComponentType* type = ComponentRegistry::Find(track.componentType);
            for (int k = 0; type && k < t.node->ComponentCount() && !t.component; ++k)
                if (type->IsInstance(t.node->ComponentAt(k))) t.component = &t.node->ComponentAt(k);
            if (!t.component)
                return Error{TrackName(i, track) + ": no " + track.componentType + " on " +
                             Quoted(t.node->Name())};
            FieldFinder finder;
            finder.wanted = track.fieldName;
            type->VisitFields(*t.component, finder);
            t.channels = finder.type ? ChannelCountOf(finder.type->kind) : 0;
            if (!finder.value || t.channels == 0)
                return Error{TrackName(i, track) + ": " + track.componentType + " has no float, vector or " +
                             "colour field " + Quoted(track.fieldName)};
            for (int ch = t.channels; ch < AnimationTrack::kMaxChannels; ++ch)
                if (!track.curves[std::size_t(ch)].Empty())
                    return Error{TrackName(i, track) + ": the field has " + std::to_string(t.channels) +
                                 " channel(s); channel " + std::to_string(ch) + " has keys"};
            t.floats = static_cast<float*>(finder.value);
        } else {
            t.channels = track.ChannelCount();
        }
        b.targets.push_back(t);
    }
    b.calls.reserve(c.events.size());
    for (std::size_t i = 0; i < c.events.size(); ++i) {
        const AnimationEvent& event = c.events[i];
        std::string where = "event " + std::to_string(i) + " (" + event.method + "): ";
        Call call;
        bool found = false;
        for (int k = 0; k < root.ComponentCount() && !call.call; ++k) {
            Component& candidate = root.ComponentAt(k);
            const ComponentType* type = ComponentRegistry::Of(candidate);
            const MethodInfo* info = type ? type->FindMethod(event.method, candidate) : nullptr;
            if (!info) continue;
            found = true;
            call.call = MakeCall(event, *info);
            call.target = &candidate;
        }
        if (!found)
            return Error{where + "no component on " + Quoted(root.Name()) + " has a bindable method " +
                         Quoted(event.method)};
        if (!call.call)
            return Error{where + "the method " + Quoted(event.method) + " does not take " +
                         ArgumentText(event.argument)};
        b.calls.push_back(std::move(call));
    }
    return b;
}

void ClipBinding::Sample(float clipTime) {
    for (Target& t : targets) {
        const AnimationTrack& track = *t.track;
        auto channel = [&](int ch, float current) {
            const AnimationCurve& curve = track.curves[std::size_t(ch)];
            return curve.Empty() ? current : curve.Evaluate(clipTime);
        };
        switch (track.property) {
            case AnimatedProperty::Position:
            case AnimatedProperty::Scale: {
                bool position = track.property == AnimatedProperty::Position;
                vec3 was = position ? t.node->LocalPosition() : t.node->LocalScale();
                vec3 v(channel(0, was.x), channel(1, was.y), channel(2, was.z));
                if (v == was) break;
                if (position)
                    t.node->SetLocalPosition(v);
                else
                    t.node->SetLocalScale(v);
                break;
            }
            case AnimatedProperty::Rotation: {
                // The channels left alone keep the angles this track last wrote while nothing else has
                // turned the node: angles read back from a rotation may come out as another triple.
                quat now = t.node->LocalRotation();
                vec3 was = now == t.lastRotation ? t.lastAngles : t.node->LocalEulerAngles();
                t.lastAngles = vec3(channel(0, was.x), channel(1, was.y), channel(2, was.z));
                t.node->SetLocalEulerAngles(t.lastAngles);
                t.lastRotation = t.node->LocalRotation();
                break;
            }
            case AnimatedProperty::Active: {
                // On and off switch at the keys themselves, not where an eased curve crosses 0.5.
                bool on = track.curves[0].EvaluateStep(clipTime) > 0.5f;
                if (!track.curves[0].Empty() && on != t.node->ActiveSelf()) t.node->SetActive(on);
                break;
            }
            case AnimatedProperty::Field: {
                bool changed = false;
                for (int ch = 0; ch < t.channels; ++ch) {
                    float v = channel(ch, t.floats[ch]);
                    changed |= v != t.floats[ch];
                    t.floats[ch] = v;
                }
                // The component's own hook for fields written from outside (clamps, dirty flags).
                if (changed) t.component->OnValidate();
                break;
            }
        }
    }
}

void ClipBinding::Fire(std::size_t index) const {
    const Call& c = calls[index];
    if (c.target && c.call) c.call(*c.target);
}

}  // namespace platform
