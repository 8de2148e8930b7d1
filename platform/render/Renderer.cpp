/*
 * Draws a frame with OpenGL: RenderFrame sets the common state, sorts the cameras, runs DrawCamera
 * for each and finishes with the overlays. Shader program, uniform locations and primitive buffers
 * live in the global `gpu`, which EnsureGpu must have filled for the current context before
 * anything is drawn. DrawCamera sets target, viewport, program and lighting anew, since overlay
 * drawers run between cameras and may change them. Screenshot sends the same frame through an
 * offscreen RenderTexture.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Gl.h"
#include "platform/render/GlContext.h"
#include "platform/render/GlProgram.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OverlayDrawer.h"
#include "platform/render/OverlayDrawers.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace platform {
namespace {

// Normals go to world space, the space uToLight is given in.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModelViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
void main() {
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uModelViewProjection * vec4(aPosition, 1.0);
}
)";

// uToLight must have unit length, while vNormal is normalised here because interpolation and
// scaling change its length. Example: light 1, ambient 0.35 and a cosine of 0.5 multiply the
// colour by 0.85.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
uniform vec4 uColor;
uniform int uLit;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec3 c = uColor.rgb;
    if (uLit != 0) {
        float diffuse = max(dot(normalize(vNormal), uToLight), 0.0);
        c *= uAmbient + uLightColor * diffuse;
    }
    fragColor = vec4(c, uColor.a);
}
)";

// Buffers of one primitive; `count` is the number of indices, not of triangles.
struct MeshBuffers {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;
};

// GL objects of the current context; made again when the context changes.
struct Gpu {
    unsigned generation = 0;
    // Remembers a failed shader build, so it is not tried again each frame in the same context.
    bool failed = false;
    GLuint program = 0;
    GLint mvp = -1, normalMatrix = -1, color = -1, lit = -1, toLight = -1, lightColor = -1, ambient = -1;
    std::array<MeshBuffers, 5> meshes{};
};

Gpu gpu;
std::vector<Camera*> sortedCameras;  // scratch, reused every frame

// Reads a normal for each position, so both arrays must have the same length. A vertex takes 6
// floats, 24 bytes, with the normal starting at byte 12.
MeshBuffers Upload(const Mesh& mesh) {
    MeshBuffers b;
    std::vector<float> interleaved;
    interleaved.reserve(mesh.positions.size() * 6);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const vec3& p = mesh.positions[i];
        const vec3& n = mesh.normals[i];
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    glGenVertexArrays(1, &b.vao);
    glBindVertexArray(b.vao);
    glGenBuffers(1, &b.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(interleaved.size() * sizeof(float)), interleaved.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &b.ebo);
    // The vertex array records this binding, so it must be bound already and stay bound until the
    // setup is done.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    b.count = GLsizei(mesh.indices.size());
    return b;
}

bool EnsureGpu() {
    if (!GlContext::Available()) return false;
    if (gpu.generation == GlContext::Generation()) return !gpu.failed;
    // The old names are dropped without deleting: they belong to the former context, and their
    // numbers may be in use in this one.
    gpu = Gpu{};
    gpu.generation = GlContext::Generation();
    gpu.program = BuildGlProgram(kVertexShader, kFragmentShader, "Renderer");
    if (!gpu.program) {
        gpu.failed = true;
        return false;
    }
    gpu.mvp = glGetUniformLocation(gpu.program, "uModelViewProjection");
    gpu.normalMatrix = glGetUniformLocation(gpu.program, "uNormalMatrix");
    gpu.color = glGetUniformLocation(gpu.program, "uColor");
    gpu.lit = glGetUniformLocation(gpu.program, "uLit");
    gpu.toLight = glGetUniformLocation(gpu.program, "uToLight");
    gpu.lightColor = glGetUniformLocation(gpu.program, "uLightColor");
    gpu.ambient = glGetUniformLocation(gpu.program, "uAmbient");
    for (std::size_t i = 0; i < gpu.meshes.size(); ++i)
        gpu.meshes[i] = Upload(Mesh::Primitive(PrimitiveType(i)));
    return true;
}

// Sets uniforms of the program in use, so glUseProgram has to come first.
void SetLighting() {
    vec3 toLight(0, 0, -1);
    Color lightColor = Color::Black(), ambient = Light::kDefaultAmbient;
    if (Light* light = Light::Current()) {
        // Forward is where the light travels; the shader wants the way back to it: forward (0, 0,
        // 1) gives (0, 0, -1).
        toLight = -Normalize(light->GetNode().Forward());
        lightColor = light->color * std::max(light->intensity, 0.0f);
        ambient = light->ambient;
    }
    glUniform3f(gpu.toLight, toLight.x, toLight.y, toLight.z);
    glUniform3f(gpu.lightColor, lightColor.r, lightColor.g, lightColor.b);
    glUniform3f(gpu.ambient, ambient.r, ambient.g, ambient.b);
}

void DrawCamera(Camera& camera, GLuint screenFramebuffer, const std::vector<std::unique_ptr<Scene>>& scenes) {
    GLuint target = screenFramebuffer;
    if (camera.targetTexture) {
        target = camera.targetTexture->GlFramebuffer();
        if (!target) return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, camera.PixelWidth(), camera.PixelHeight());
    // glClear leaves depth untouched while the depth mask is off, so this goes before the clears.
    glDepthMask(GL_TRUE);
    if (camera.clearFlags == CameraClearFlags::SolidColor) {
        const Color& c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags == CameraClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    // Comes after the clear, so a camera that can see nothing still clears its target as its flags
    // say; it draws no world-space UI either.
    if (camera.cullingMask == 0 || camera.nearClipPlane <= 0 || camera.farClipPlane <= camera.nearClipPlane)
        return;

    glUseProgram(gpu.program);
    SetLighting();
    mat4 viewProjection = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    for (MeshRenderer* r : MeshRenderer::AllRenderers()) {
        const Node& node = r->GetNode();
        // A layer is a bit number: layer 3 tests the bit worth 8, so a mask of 9 draws it and a
        // mask of 1 does not.
        if (!(camera.cullingMask & (LayerMask(1) << node.Layer()))) continue;
        const mat4& model = node.LocalToWorldMatrix();
        // The 3 x 3 part leaves out translation. Its inverse transpose keeps normals perpendicular
        // under uneven scale: scale (2, 1, 1) gives factors (0.5, 1, 1).
        mat3 linear(model);
        // A zero scale flattens the mesh; its normals are meaningless but must stay finite.
        mat3 normalMatrix =
            std::fabs(glm::determinant(linear)) > 1e-12f ? glm::transpose(glm::inverse(linear)) : mat3(1);
        mat4 mvp = viewProjection * model;
        glUniformMatrix4fv(gpu.mvp, 1, GL_FALSE, &mvp[0][0]);
        glUniformMatrix3fv(gpu.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
        glUniform4f(gpu.color, r->color.r, r->color.g, r->color.b, r->color.a);
        glUniform1i(gpu.lit, r->lit ? 1 : 0);
        const MeshBuffers& mesh = gpu.meshes[std::size_t(r->mesh)];
        glBindVertexArray(mesh.vao);
        glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    // World-space UI belongs to the camera's picture: after its meshes, against their depth.
    for (const auto& scene : scenes)
        for (OverlayDrawer* drawer : OverlayDrawers()) drawer->DrawInCamera(*scene, camera);
}

}  // namespace

void Renderer::RenderFrame(const std::vector<std::unique_ptr<Scene>>& scenes, unsigned framebuffer) {
    if (!EnsureGpu()) return;
    glm::ivec2 size(std::max(Screen::width, 1), std::max(Screen::height, 1));
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, size.x, size.y);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Culling would drop visible faces: MakeBox winds both faces of an axis the same way, though
    // their normals are opposite.
    glDisable(GL_CULL_FACE);  // quads are seen from both sides; closed meshes rely on the depth test
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    sortedCameras.assign(Camera::AllCameras().begin(), Camera::AllCameras().end());
    // Stable, so cameras of equal depth keep their list order: depths 1, 0, 1 for A, B, C draw as
    // B, A, C.
    std::stable_sort(sortedCameras.begin(), sortedCameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (Camera* camera : sortedCameras) DrawCamera(*camera, framebuffer, scenes);

    // The last camera may have left its render texture bound.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, size.x, size.y);
    glUseProgram(0);
    for (const auto& scene : scenes)
        for (OverlayDrawer* drawer : OverlayDrawers()) drawer->DrawOverlays(*scene, size);
}

Result<void> Renderer::Screenshot(const std::vector<std::unique_ptr<Scene>>& scenes,
                                  const std::string& path) {
    if (!GlContext::Available()) return MakeError(path + ": no GL context to draw the screenshot with");
    RenderTexture frame(Screen::width, Screen::height);
    unsigned fbo = frame.GlFramebuffer();
    if (!fbo) return MakeError(path + ": cannot make an offscreen framebuffer");
    // Cameras without a target texture draw into `fbo`; the others still fill their own.
    RenderFrame(scenes, fbo);
    // ReadPixels and Texture both hold the bottom row first; SavePng does the flip.
    Texture picture(frame.Width(), frame.Height(), frame.ReadPixels());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return picture.SavePng(path);
}

}  // namespace platform
