// Draws the UI after the cameras: every root canvas of a scene in drawing order (world-space canvases
// through the main camera, then overlay canvases by sort order), each canvas's graphics in hierarchy
// order, consecutive graphics with the same texture in one draw call. Registered with the renderer when
// the first canvas is created.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/OverlayDrawer.h"

namespace platform {

class Canvas;
class Font;
class Texture;

class CanvasDrawer : public OverlayDrawer {
public:
    /// The one drawer, registered on first use.
    static CanvasDrawer& Instance();
    ~CanvasDrawer() override;

    void DrawOverlays(Scene& scene, glm::ivec2 drawableSize) override;
    /// The font atlas as a texture, refreshed when the atlas changed.
    Texture* FontTexture(const Font& font);

private:
    CanvasDrawer();
    struct Gpu;
    struct FontTextureEntry;
    void DrawCanvas(Canvas& canvas, glm::ivec2 drawableSize);
    void Flush(Texture* texture);

    std::unique_ptr<Gpu> gpu;
    std::unordered_map<const Font*, std::unique_ptr<FontTextureEntry>> fontTextures;
    std::unique_ptr<Texture> white;
};

}  // namespace platform
