// A display for render tests: the process-wide private Xvfb, and a hidden window with a GL context on it.
#pragma once

#include <memory>
#include <string>

#include "platform/window/GlWindow.h"

namespace limber::testing {

/// Starts the shared Xvfb once per process; false (with `reason`) when none can be had.
bool EnsureTestDisplay(std::string& reason);
/// A hidden 64 x 64 window whose GL 3.3 core context stays current; null (with `reason`) without one.
std::unique_ptr<platform::GlWindow> OpenHiddenGlWindow(std::string& reason);

/// A fixture whose whole suite draws through one hidden GL window: `window` is null (and `reason` says
/// why) when none could be had, and SetUp should then skip with the reason.
template <class Base>
class WithHiddenGlWindow : public Base {
protected:
    static void SetUpTestSuite() { window = OpenHiddenGlWindow(reason); }
    static void TearDownTestSuite() { window.reset(); }

    static inline std::unique_ptr<platform::GlWindow> window;
    static inline std::string reason;
};

}  // namespace limber::testing
