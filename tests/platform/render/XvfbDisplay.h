// A private X server for render tests: starts Xvfb with a screen of the given size on a free display
// number (Xvfb picks it and reports it through -displayfd). Stops the server when destroyed.
#pragma once

#include <string>

namespace limber::testing {

class XvfbDisplay {
public:
    explicit XvfbDisplay(int screenWidth = 1280, int screenHeight = 1024);
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    /// True once the server runs.
    bool Ok() const { return ok; }
    /// The server's display name for DISPLAY (":N"); empty unless Ok().
    const std::string& Name() const { return name; }
    /// Why the server could not be had (for GTEST_SKIP).
    const std::string& Reason() const { return reason; }

private:
    int pid = -1;
    bool ok = false;
    std::string reason;
    std::string name;
};

}  // namespace limber::testing
