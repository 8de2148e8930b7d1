// Frames stepped while web transfers run: each frame first waits briefly for network activity, so a test
// runs as fast as the loopback server answers and never races a sleep. The limit is in real seconds and
// generous, for a loaded machine; game time advances one fixed frame per step whatever the wait.
#pragma once

#include <chrono>
#include <functional>

#include "platform/app/Engine.h"
#include "platform/net/WebClient.h"

namespace limber::testing {

/// Steps `engine` by `frameSeconds` until `done()` holds; false when `wallSeconds` of real time pass first.
inline bool StepUntil(platform::Engine& engine, const std::function<bool()>& done,
                      float frameSeconds = 1.0f / 60, double wallSeconds = 60) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    platform::WebClient& client = engine.GetService<platform::WebClient>();
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        client.WaitForActivity(5);
        engine.Step(frameSeconds);
    }
    return true;
}

}  // namespace limber::testing
