/*
 * Gives render tests a GL context by starting a virtual X display, pointing the environment at it,
 * and only then creating the hidden window, which connects through DISPLAY.
 */
#include "tests/platform/render/RenderDisplay.h"

#include <cstdlib>

#include "tests/platform/render/XvfbDisplay.h"

namespace limber::testing {

bool EnsureTestDisplay(std::string& reason) {
    // Both statics are initialised once, display first because exported reads it. A failed start
    // is therefore not retried, but its reason is handed out again on later calls.
    static XvfbDisplay display;
    static const bool exported = [] {
        if (!display.Ok()) return false;
        setenv("DISPLAY", display.Name().c_str(), 1);
        // Mesa's software rasteriser gives a GL 3.3 core context on any machine.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        return true;
    }();
    if (!exported) reason = display.Reason();
    return exported;
}

std::unique_ptr<platform::GlWindow> OpenHiddenGlWindow(std::string& reason) {
    if (!EnsureTestDisplay(reason)) return nullptr;
    platform::GlWindow::Options options;
    options.width = options.height = 64;
    options.visible = false;
    auto window = platform::GlWindow::Create(options);
    if (!window) {
        reason = window.ErrorMessage();
        return nullptr;
    }
    return std::move(window).Value();
}

}  // namespace limber::testing
