// A component for animation tests: fields of every animatable kind and bindable methods that record
// their calls.
#pragma once

#include <string>
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/core/Color.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/ComponentRegistry.h"

namespace animtest {

class AnimProbe : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("amount", amount);
        v("offset", offset);
        v("tint", tint);
        v("label", label);
        v("curve", curve);
    }
    template <class M>
    void Methods(M& m) {
        m("Mark", &AnimProbe::Mark);
        m("MarkNumber", &AnimProbe::MarkNumber);
        m("MarkText", &AnimProbe::MarkText);
    }
    void Mark() { calls.push_back("Mark"); }
    void MarkNumber(float x) { calls.push_back("MarkNumber " + std::to_string(int(x))); }
    void MarkText(const std::string& text) { calls.push_back("MarkText " + text); }
    void OnValidate() override { ++validated; }
    bool HasFrameHooks() const override { return false; }

    float amount = 0;
    platform::vec2 offset{0};
    platform::Color tint = platform::Color::White();
    std::string label;
    platform::AnimationCurve curve;
    std::vector<std::string> calls;
    int validated = 0;
};

/// An abstract type with a field: clips name it, and its field is found when they are bound.
class LevelBase : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("level", level);
    }
    virtual float Scale() const = 0;
    bool HasFrameHooks() const override { return false; }
    float level = 0;
};

class Level : public LevelBase {
public:
    float Scale() const override { return 1; }
};

}  // namespace animtest
