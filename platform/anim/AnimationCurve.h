// A curve of one float over time: keys with tangents, evaluated as cubic Hermite segments. Before the
// first key and after the last the curve holds the end values, or repeats them (Loop, PingPong) when its
// wrap modes say so. In content files a curve is a list of keys, or a named preset:
//     [[0, 0], [0.5, 1, 2, 2], {"time": 1, "value": 0, "inTangent": -1}]   keys (tangents default to 0)
//     "easeInOut"  or  {"preset": "linear", "timeStart": 0, "valueStart": 0, "timeEnd": 2, "valueEnd": 5}
//     {"keys": [...], "preWrap": "Loop", "postWrap": "PingPong"}            keys with wraps
//     null                                                                   no keys
#pragma once

#include <span>
#include <vector>

#include "platform/anim/Keyframe.h"
#include "platform/anim/WrapMode.h"
#include "platform/core/Result.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

class AnimationCurve {
public:
    AnimationCurve() = default;
    /// Keys in strictly increasing time order (asserted; outside input goes through FromKeys).
    explicit AnimationCurve(std::vector<Keyframe> keys);
    /// The keys, or an error naming the first key that is out of time order or not finite.
    static Result<AnimationCurve> FromKeys(std::vector<Keyframe> keys);

    /// A straight line from (timeStart, valueStart) to (timeEnd, valueEnd); one key when the times meet.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    /// An S-shaped ease (flat tangents at both ends) between the same two points.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    /// `value` from timeStart to timeEnd.
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    /// The value at `time` (seconds, or any unit the keys use). No keys: 0; one key: its value.
    float Evaluate(float time) const;

    /// The value of the last key at or before `time` (the first key's before it): the curve held flat
    /// between keys, as on/off values want. No keys: 0.
    float EvaluateStep(float time) const;

    /// Number of keys; 0 for an empty curve.
    int Length() const { return int(keys.size()); }
    bool Empty() const { return keys.empty(); }
    std::span<const Keyframe> Keys() const { return keys; }
    const Keyframe& operator[](int index) const { return keys[std::size_t(index)]; }
    /// Time of the first and last key; 0 for an empty curve.
    float StartTime() const { return keys.empty() ? 0.0f : keys.front().time; }
    float EndTime() const { return keys.empty() ? 0.0f : keys.back().time; }

    /// Inserts `key` in time order and returns its index; -1 (and no change) when a key already has
    /// that time or the key is not finite.
    int AddKey(Keyframe key);
    /// Removes the key at `index` (0 .. Length() - 1).
    void RemoveKey(int index);

    /// How time before the first key and after the last is mapped; Once and ClampForever hold the
    /// end values.
    WrapMode preWrapMode = WrapMode::ClampForever;
    WrapMode postWrapMode = WrapMode::ClampForever;

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

private:
    float EvaluateInside(float time) const;
    std::vector<Keyframe> keys;
};

template <>
struct FieldTraits<AnimationCurve> {
    static FieldType Make() { return CustomFieldType<AnimationCurve>("AnimationCurve"); }
};

}  // namespace platform
