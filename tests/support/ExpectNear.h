// Component-wise near-equality for glm vectors in tests.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/Math.h"

namespace limber::testing {

inline void ExpectNear(platform::vec3 a, platform::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace limber::testing
