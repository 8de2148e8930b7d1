// A headless engine with one live scene, stepped with a fixed frame length.
#pragma once

#include <gtest/gtest.h>

#include "platform/app/Engine.h"
#include "platform/app/HeadlessBackend.h"

namespace limber::testing {

class EngineFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    platform::HeadlessBackend backend;
    platform::Engine engine{backend};
    platform::Scene& scene = engine.CreateScene("Test");

    /// Runs `frames` whole frames of `seconds` real time each.
    void Step(int frames = 1, float seconds = kFrame) {
        for (int i = 0; i < frames; ++i) engine.Step(seconds);
    }
};

}  // namespace limber::testing
