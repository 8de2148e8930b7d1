#include "platform/ui/CanvasDrawer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Camera.h"
#include "platform/render/GlContext.h"
#include "platform/render/GlProgram.h"
#include "platform/render/Texture.h"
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

void CanvasDrawer::DrawOverlays(Scene& scene, glm::ivec2 drawableSize) {
    if (!GlContext::Available()) return;
    Gpu& g = *gpu;
    if (g.generation != GlContext::Generation()) {
        // A new context: everything made in the old one is gone.
        g = Gpu{};
        g.generation = GlContext::Generation();
        fontTextures.clear();
        g.program = BuildGlProgram(kVertexShader, kFragmentShader, "CanvasDrawer");
        if (g.program == 0) {
            g.failed = true;
            return;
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
    }
    if (g.failed) return;

    static std::vector<Canvas*> canvases;  // scratch reused every frame
    canvases.clear();
    Canvas::CollectRootCanvases(scene, canvases);
    if (canvases.empty()) return;

    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(g.program);
    glUniform1i(g.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    for (Canvas* canvas : canvases) DrawCanvas(*canvas, drawableSize);
    glBindVertexArray(0);
    glUseProgram(0);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

void CanvasDrawer::DrawCanvas(Canvas& canvas, glm::ivec2 drawableSize) {
    canvas.UpdateLayout();
    mat4 viewProjection;
    if (canvas.renderMode == RenderMode::ScreenSpaceOverlay) {
        // World positions of an overlay canvas are screen pixels.
        viewProjection =
            glm::ortho(0.0f, float(drawableSize.x), 0.0f, float(drawableSize.y), -100000.0f, 100000.0f);
    } else {
        Camera* camera = Camera::Main(canvas.GetScene());
        if (!camera) return;
        viewProjection = camera->ProjectionMatrix() * camera->WorldToCameraMatrix();
    }
    glUniformMatrix4fv(gpu->viewProjection, 1, GL_FALSE, &viewProjection[0][0]);

    static std::vector<Graphic*> graphics;  // scratch reused every frame
    graphics.clear();
    canvas.CollectGraphics(graphics);
    Texture* current = nullptr;
    gpu->batch.clear();
    for (Graphic* graphic : graphics) {
        const UIMeshBuilder& mesh = graphic->GetMesh();
        if (mesh.CurrentIndexCount() == 0) continue;
        // The mesh carries the graphic's own colours; the widget tint and the group opacity come on top.
        Color tint = graphic->Tint();
        tint.a *= CanvasGroup::GroupAlpha(graphic->GetNode());
        // Textures cache their upload; drawing is where that happens.
        Texture* texture = const_cast<Texture*>(graphic->MainTexture());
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
