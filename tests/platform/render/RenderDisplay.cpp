#include "tests/platform/render/RenderDisplay.h"

#include "tests/platform/render/XvfbDisplay.h"

namespace limber::testing {

bool EnsureTestDisplay(std::string& reason) {
    static XvfbDisplay display;
    if (!display.Ok()) reason = display.Reason();
    return display.Ok();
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
