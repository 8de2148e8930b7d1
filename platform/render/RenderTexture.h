// A texture that a camera draws into: colour plus a depth buffer, on the GPU only.
#pragma once

#include <vector>

#include "platform/core/Color.h"
#include "platform/render/Texture.h"

namespace platform {

class RenderTexture : public Texture {
public:
    /// `width` and `height` in pixels, each clamped to 1..kMaxSize.
    RenderTexture(int width, int height);
    ~RenderTexture() override;

    /// The colour buffer as a texture (for showing the picture elsewhere). Needs a current context.
    unsigned GlTexture() const override;
    /// The framebuffer object to draw into; made on first use. Needs a current context; 0 without one.
    unsigned GlFramebuffer();

    /// Copies the colour buffer back, bottom row first; empty without a context.
    std::vector<Color32> ReadPixels();

private:
    bool Ensure() const;

    mutable unsigned fbo = 0;
    mutable unsigned depthBuffer = 0;
};

}  // namespace platform
