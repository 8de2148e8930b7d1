// A private X server for render tests: starts Xvfb on a free display number (Xvfb picks it and reports
// it through -displayfd) and points DISPLAY at it for this process. Stops the server when destroyed.
#pragma once

#include <string>

namespace limber::testing {

class XvfbDisplay {
public:
    XvfbDisplay();
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    /// True once the server runs and DISPLAY names it.
    bool Ok() const { return ok; }
    /// Why the server could not be had (for GTEST_SKIP).
    const std::string& Reason() const { return reason; }

private:
    int pid = -1;
    bool ok = false;
    std::string reason;
};

}  // namespace limber::testing
