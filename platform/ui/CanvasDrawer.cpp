#include "platform/ui/CanvasDrawer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Camera.h"
#include "platform/render/Gl.h"
#include "platform/render/GlContext.h"
#include "platform/render/GlProgram.h"
#include "platform/render/Texture.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace platform {

namespace {

constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vUv;
void main() {
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

struct GpuVertex {
    float x, y, z;
    std::uint8_t r, g, b, a;
    float u, v;
};

std::uint8_t MulByte(std::uint8_t a, float f) {
    float v = float(a) * std::clamp(f, 0.0f, 1.0f);
    return std::uint8_t(v + 0.5f);
}

}  // namespace

struct CanvasDrawer::Gpu {
    unsigned generation = 0;
    bool failed = false;
    GLuint program = 0, vao = 0, vbo = 0;
    GLint viewProjection = -1, texture = -1;
    std::vector<GpuVertex> batch;  // scratch reused every frame
};

struct CanvasDrawer::FontTextureEntry {
    std::unique_ptr<Texture> texture;
    unsigned version = ~0u;
    int size = 0;
};

CanvasDrawer& CanvasDrawer::Instance() {
    static CanvasDrawer* drawer = [] {
        auto* d = new CanvasDrawer();  // lives for the process: the renderer keeps a pointer to it
        RegisterOverlayDrawer(d);
        Text::fontTextureProvider = [](const Font& font) -> const Texture* {
            return CanvasDrawer::Instance().FontTexture(font);
        };
        return d;
    }();
    return *drawer;
}

CanvasDrawer::CanvasDrawer() : gpu(std::make_unique<Gpu>()) {
    white = std::make_unique<Texture>(1, 1, std::vector<Color32>{Color32(255, 255, 255, 255)});
}

CanvasDrawer::~CanvasDrawer() = default;

Texture* CanvasDrawer::FontTexture(const Font& font) {
    auto& entry = fontTextures[&font];
    if (!entry) entry = std::make_unique<FontTextureEntry>();
    if (entry->version == font.AtlasVersion() && entry->size == font.AtlasSize()) return entry->texture.get();
    int size = font.AtlasSize();
    std::vector<Color32> pixels(std::size_t(size) * std::size_t(size));
    const auto& coverage = font.AtlasPixels();
    for (std::size_t i = 0; i < pixels.size() && i < coverage.size(); ++i)
        pixels[i] = Color32(255, 255, 255, coverage[i]);
    if (!entry->texture || entry->size != size)
        entry->texture = std::make_unique<Texture>(size, size, std::move(pixels));
    else
        entry->texture->SetPixels(std::move(pixels));
    entry->version = font.AtlasVersion();
    entry->size = size;
    return entry->texture.get();
}

bool CanvasDrawer::EnsureGpu() {
    if (!GlContext::Available()) return false;
    Gpu& g = *gpu;
    if (g.generation == GlContext::Generation()) return !g.failed;
    // A new context: everything made in the old one is gone.
    g = Gpu{};
    g.generation = GlContext::Generation();
    fontTextures.clear();
    g.program = BuildGlProgram(kVertexShader, kFragmentShader, "CanvasDrawer");
    if (g.program == 0) {
        g.failed = true;
        return false;
    }
    g.viewProjection = glGetUniformLocation(g.program, "uViewProjection");
    g.texture = glGetUniformLocation(g.program, "uTexture");
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex),
                          reinterpret_cast<const void*>(offsetof(GpuVertex, r)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                          reinterpret_cast<const void*>(offsetof(GpuVertex, u)));
    glBindVertexArray(0);
    return true;
}

void CanvasDrawer::DrawRoots(Scene& scene, bool overlays, const Camera* camera, glm::ivec2 drawableSize) {
    if (!EnsureGpu()) return;
    canvases.clear();
    Canvas::CollectRootCanvases(scene, canvases);
    // Every canvas of this pass is seen through the same camera (or, for overlays, in screen pixels).
    const mat4 viewProjection =
        camera ? camera->ProjectionMatrix() * camera->WorldToCameraMatrix()
               : glm::ortho(0.0f, float(drawableSize.x), 0.0f, float(drawableSize.y), -100000.0f, 100000.0f);
    bool begun = false;
    for (Canvas* canvas : canvases) {
        bool overlay = canvas->renderMode == RenderMode::ScreenSpaceOverlay;
        if (overlay != overlays) continue;
        if (camera && !(camera->cullingMask & (LayerMask(1) << canvas->GetNode().Layer()))) continue;
        if (!begun) {
            begun = true;
            // Overlays cover everything; world-space UI hides behind nearer meshes but, being flat and
            // see-through, never hides anything itself.
            if (overlays)
                glDisable(GL_DEPTH_TEST);
            else
                glEnable(GL_DEPTH_TEST);
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glUseProgram(gpu->program);
            glUniform1i(gpu->texture, 0);
            glActiveTexture(GL_TEXTURE0);
            glBindVertexArray(gpu->vao);
            glBindBuffer(GL_ARRAY_BUFFER, gpu->vbo);
        }
        canvas->UpdateLayout();
        DrawCanvas(*canvas, viewProjection, camera ? camera->targetTexture : nullptr);
    }
    if (!begun) return;
    glBindVertexArray(0);
    glUseProgram(0);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void CanvasDrawer::DrawOverlays(Scene& scene, glm::ivec2 drawableSize) {
    DrawRoots(scene, /*overlays=*/true, nullptr, drawableSize);
}

void CanvasDrawer::DrawInCamera(Scene& scene, const Camera& camera) {
    DrawRoots(scene, /*overlays=*/false, &camera, {camera.PixelWidth(), camera.PixelHeight()});
}

void CanvasDrawer::DrawCanvas(Canvas& canvas, const mat4& viewProjection, const Texture* target) {
    glUniformMatrix4fv(gpu->viewProjection, 1, GL_FALSE, &viewProjection[0][0]);

    graphics.clear();
    canvas.CollectGraphics(graphics);
    // Every mesh is built before any texture is looked up. A text's mesh may put new glyphs into its
    // font's atlas; when the atlas grows, the font's texture is replaced and every glyph moves, which
    // dirties the texts built before it. Built first, the atlas (and so each texture and its glyphs'
    // coordinates) holds still while the batch is filled and flushed. A second round rebuilds the texts
    // a growth dirtied; their glyphs are in the grown atlas, so it settles (an atlas at its largest size
    // is cleared in place instead, keeping its texture, so the round limit only bounds a thrashing font).
    constexpr int kMeshRounds = 4;
    for (int round = 0; round < kMeshRounds; ++round) {
        bool rebuilt = false;
        for (Graphic* graphic : graphics) rebuilt |= graphic->UpdateMesh();
        if (!rebuilt) break;
    }
    Texture* current = nullptr;
    gpu->batch.clear();
    for (Graphic* graphic : graphics) {
        const UIMeshBuilder& mesh = graphic->BuiltMesh();
        if (mesh.CurrentIndexCount() == 0) continue;
        // The mesh carries the graphic's own colours; the widget tint and the group opacity come on top.
        Color tint = graphic->Tint();
        tint.a *= CanvasGroup::GroupAlpha(graphic->GetNode());
        // Textures cache their upload; drawing is where that happens.
        Texture* texture = const_cast<Texture*>(graphic->MainTexture());
        // A camera cannot show its own picture while drawing it: GL leaves that feedback undefined.
        if (texture && texture == target) continue;
        if (!texture) texture = white.get();
        if (texture != current && !gpu->batch.empty()) Flush(current);
        current = texture;
        const mat4& model = graphic->GetNode().LocalToWorldMatrix();
        const auto& vertices = mesh.Vertices();
        for (std::uint32_t index : mesh.Indices()) {
            const UIVertex& v = vertices[index];
            vec3 p = TransformPoint(model, v.position);
            gpu->batch.push_back({p.x, p.y, p.z, MulByte(v.color.r, tint.r), MulByte(v.color.g, tint.g),
                                  MulByte(v.color.b, tint.b), MulByte(v.color.a, tint.a), v.uv0.x, v.uv0.y});
        }
    }
    if (!gpu->batch.empty()) Flush(current);
}

void CanvasDrawer::Flush(Texture* texture) {
    glBindTexture(GL_TEXTURE_2D, texture ? texture->GlTexture() : 0);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(gpu->batch.size() * sizeof(GpuVertex)), gpu->batch.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(gpu->batch.size()));
    gpu->batch.clear();
}

}  // namespace platform
