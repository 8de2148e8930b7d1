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

}  // namespace limber::testing
