// The world's record of one cloth and its soft body. Internal to platform/physics (brings Bullet in).
#pragma once

#include <vector>

#include "platform/core/Math.h"

class btSoftBody;

namespace platform {
class Cloth;
}

namespace platform::detail {

struct ClothNative {
    Cloth* cloth = nullptr;
    btSoftBody* soft = nullptr;  // owned by this record
    std::vector<vec3> rest;      // local rest positions, row by row from the top
    int pinnedCount = 0;         // the first row
};

}  // namespace platform::detail
