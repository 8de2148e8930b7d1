// Draws a frame: every camera in increasing depth (into its render texture or the screen), each with
// the world-space UI its culling mask holds, then the screen-space overlays. Needs a current GL 3.3 core
// context (see GlContext).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace platform {

class Scene;

class Renderer {
public:
    /// Draws the frame into `framebuffer` (0: the window), Screen::width x Screen::height pixels;
    /// the UI of each scene of `scenes` is drawn in that order. Does nothing without a context.
    static void RenderFrame(const std::vector<std::unique_ptr<Scene>>& scenes, unsigned framebuffer = 0);
    /// Draws the frame offscreen at the screen's size and writes it to `path` as a PNG.
    static Result<void> Screenshot(const std::vector<std::unique_ptr<Scene>>& scenes,
                                   const std::string& path);
};

}  // namespace platform
