#pragma once

namespace platform {

/// One key of an AnimationCurve: the value at `time` and the slopes (value per second) on either side.
struct Keyframe {
    float time = 0;
    float value = 0;
    /// Slope arriving at the key (used by the segment that ends here).
    float inTangent = 0;
    /// Slope leaving the key (used by the segment that starts here).
    float outTangent = 0;

    template <class V>
    void Fields(V& v) {
        v("time", time);
        v("value", value);
        v("inTangent", inTangent);
        v("outTangent", outTangent);
    }
    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

}  // namespace platform
