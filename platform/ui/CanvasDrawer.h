// Draws the UI: world-space canvases inside each camera's pass whose culling mask holds the canvas's
// layer (through that camera, into its target, behind nearer meshes), overlay canvases after all cameras
// over everything. Root canvases in drawing order (by sort order), each canvas's graphics in hierarchy
// order, consecutive graphics with the same texture in one draw call. Registered with the renderer when
// the first canvas is created.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/OverlayDrawer.h"

namespace platform {

class Camera;
class Canvas;
class Font;
class Graphic;
class Texture;

class CanvasDrawer : public OverlayDrawer {
public:
    /// The one drawer, registered on first use.
    static CanvasDrawer& Instance();
    ~CanvasDrawer() override;

    void DrawOverlays(Scene& scene, glm::ivec2 drawableSize) override;
    void DrawInCamera(Scene& scene, const Camera& camera) override;
    /// The font atlas as a texture, refreshed when the atlas changed.
    Texture* FontTexture(const Font& font);

private:
    CanvasDrawer();
    struct Gpu;
    struct FontTextureEntry;
    bool EnsureGpu();
    /// The root canvases of one kind: overlays in screen pixels, or world-space ones `camera` sees.
    void DrawRoots(Scene& scene, bool overlays, const Camera* camera, glm::ivec2 drawableSize);
    /// `target`: the texture being drawn into, which no graphic may show meanwhile (null for the screen).
    void DrawCanvas(Canvas& canvas, const mat4& viewProjection, const Texture* target);
    void Flush(Texture* texture);

    std::unique_ptr<Gpu> gpu;
    std::unordered_map<const Font*, std::unique_ptr<FontTextureEntry>> fontTextures;
    std::unique_ptr<Texture> white;
    std::vector<Canvas*> canvases;   // scratch reused every frame
    std::vector<Graphic*> graphics;  // scratch reused every frame
};

}  // namespace platform
