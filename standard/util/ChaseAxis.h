// Which world axes a follower copies from its target; a true axis is followed.
#pragma once

namespace standard {

struct ChaseAxis {
    ChaseAxis() = default;
    ChaseAxis(bool x, bool y, bool z) : X(x), Y(y), Z(z) {}

    template <class V>
    void Fields(V& v) {
        v("X", X);
        v("Y", Y);
        v("Z", Z);
    }

    bool X = true;
    bool Y = true;
    bool Z = true;
};

}  // namespace standard
