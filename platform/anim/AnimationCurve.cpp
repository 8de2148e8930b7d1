/*
 * Evaluates one float over time from a sorted list of keys. Evaluate first brings a time outside
 * the keys back into their range by the wrap modes, then EvaluateInside picks a segment and blends
 * its two keys. FromKeys and AddKey refuse keys that would break the strictly increasing time
 * order, on which the binary searches and the division by a segment's length rest.
 */
#include "platform/anim/AnimationCurve.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <sstream>
#include <string>

namespace platform {

namespace {

bool Finite(const Keyframe& k) {
    return std::isfinite(k.time) && std::isfinite(k.value) && std::isfinite(k.inTangent) &&
           std::isfinite(k.outTangent);
}

std::string Seconds(float t) {
    std::ostringstream s;
    s << t << " s";
    return s.str();
}

/// `time` mapped into [start, end] by `mode`; `start` < `end`.
float Wrap(float time, float start, float end, WrapMode mode) {
    float length = end - start;
    switch (mode) {
        case WrapMode::Loop:
            // With keys from 1 to 3, time 0 gives floor(-0.5) = -1 and so 2; truncating instead
            // would leave times before the start outside.
            return start + (time - start) - length * std::floor((time - start) / length);
        case WrapMode::PingPong: {
            float cycle = 2 * length;
            // With keys from 1 to 3 the cycle is 4: time 4 is 3 into it, past the turn, and maps
            // to 1 + (4 - 3) = 2.
            float local = (time - start) - cycle * std::floor((time - start) / cycle);
            return start + (local <= length ? local : cycle - local);
        }
        case WrapMode::Once:
        case WrapMode::ClampForever:
            break;
    }
    return std::clamp(time, start, end);
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys(std::move(keys)) {
    assert(FromKeys(this->keys).Ok() && "AnimationCurve: keys must be finite and in increasing time order");
}

Result<AnimationCurve> AnimationCurve::FromKeys(std::vector<Keyframe> keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!Finite(keys[i])) return Error{"key " + std::to_string(i) + ": not a finite number"};
        if (i > 0 && !(keys[i].time > keys[i - 1].time))
            return Error{"keys out of time order: key " + std::to_string(i) + " at " + Seconds(keys[i].time) +
                         " does not come after key " + std::to_string(i - 1) + " at " +
                         Seconds(keys[i - 1].time)};
    }
    // Filled in place, not through the constructor: that one calls FromKeys in its assert and
    // would recurse without end.
    AnimationCurve curve;
    curve.keys = std::move(keys);
    return curve;
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({{timeStart, valueStart, 0, 0}});
    // Swapping times and values together keeps the same line: (2, 5) to (0, 1) becomes (0, 1) to
    // (2, 5), with slope 2.
    if (timeEnd < timeStart) {
        std::swap(timeStart, timeEnd);
        std::swap(valueStart, valueEnd);
    }
    float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({{timeStart, valueStart, 0, 0}});
    if (timeEnd < timeStart) {
        std::swap(timeStart, timeEnd);
        std::swap(valueStart, valueEnd);
    }
    return AnimationCurve({{timeStart, valueStart, 0, 0}, {timeEnd, valueEnd, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return EaseInOut(timeStart, value, timeEnd, value);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    // EvaluateInside needs two keys, and NaN would slip past both comparisons below.
    if (keys.size() == 1 || std::isnan(time)) return keys.front().value;
    float start = keys.front().time, end = keys.back().time;
    if (time < start) time = Wrap(time, start, end, preWrapMode);
    if (time > end) time = Wrap(time, start, end, postWrapMode);
    return EvaluateInside(time);
}

float AnimationCurve::EvaluateStep(float time) const {
    if (keys.empty()) return 0;
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const Keyframe& k) { return t < k.time; });
    return after == keys.begin() ? keys.front().value : (after - 1)->value;
}

float AnimationCurve::EvaluateInside(float time) const {
    // The segment whose end key is the first key after `time` (the last segment at the very end).
    auto after = std::upper_bound(keys.begin() + 1, keys.end() - 1, time,
                                  [](float t, const Keyframe& k) { return t < k.time; });
    // The search leaves out the first and last key, so `after` is at least the second key and at
    // most the last, and both references are valid.
    const Keyframe& k0 = *(after - 1);
    const Keyframe& k1 = *after;
    float dt = k1.time - k0.time;
    float s = std::clamp((time - k0.time) / dt, 0.0f, 1.0f);
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor dt. From (0,
    // 0) to (2, 10) with slopes of 5, time 1 gives 0 + 1.25 + 5 - 1.25 = 5.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

int AnimationCurve::AddKey(Keyframe key) {
    if (!Finite(key)) return -1;
    auto at = std::lower_bound(keys.begin(), keys.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    // lower_bound stops at the first key that is not earlier, so a key with the same time is found
    // right here. Two at one time would make a segment of length 0.
    if (at != keys.end() && at->time == key.time) return -1;
    auto index = at - keys.begin();
    keys.insert(at, key);
    return int(index);
}

void AnimationCurve::RemoveKey(int index) {
    assert(index >= 0 && index < Length() && "AnimationCurve::RemoveKey: index out of range");
    keys.erase(keys.begin() + index);
}

}  // namespace platform
