/*
 * Makes the GPU objects of a render target lazily: Ensure builds colour texture, depth buffer and
 * framebuffer together, and the public calls go through it first. The objects belong to one
 * context generation; when that changes, Ensure makes new ones and the destructor leaves the old
 * names alone. No pixels are kept on the CPU side, so ReadPixels is the way to get the picture
 * back.
 */
#include "platform/render/RenderTexture.h"

#include "platform/core/Log.h"
#include "platform/render/Gl.h"
#include "platform/render/GlContext.h"

namespace platform {

RenderTexture::RenderTexture(int width, int height) : Texture(width, height) {}

// The colour texture is left to ~Texture, which runs afterwards.
RenderTexture::~RenderTexture() {
    if (glGeneration == GlContext::Generation() && GlContext::Available()) {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (depthBuffer) glDeleteRenderbuffers(1, &depthBuffer);
    }
}

bool RenderTexture::Ensure() const {
    if (!GlContext::Available()) return false;
    if (fbo && glGeneration == GlContext::Generation()) return true;
    glGeneration = GlContext::Generation();
    glGenTextures(1, &glName);
    glBindTexture(GL_TEXTURE_2D, glName);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    ApplySampling();
    glGenRenderbuffers(1, &depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, glName, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        LogError("RenderTexture: framebuffer " + std::to_string(width) + " x " + std::to_string(height) +
                 " is incomplete");
    // Leaves framebuffer 0 bound, so callers bind their own target after this.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    dirty = false;
    return true;
}

unsigned RenderTexture::GlTexture() const {
    return Ensure() ? glName : 0;
}
unsigned RenderTexture::GlFramebuffer() {
    return Ensure() ? fbo : 0;
}

std::vector<Color32> RenderTexture::ReadPixels() {
    std::vector<Color32> out;
    if (!Ensure()) return out;
    out.resize(std::size_t(width) * std::size_t(height));
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    // Rows must be packed tightly: with an alignment of 8, a 3-pixel row of 12 bytes would take 16
    // and overrun `out`.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    return out;
}

}  // namespace platform
