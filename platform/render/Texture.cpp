#include "platform/render/Texture.h"

#include <epoxy/gl.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <fstream>
#include <limits>

#include "platform/render/GlContext.h"

namespace platform {
namespace {

int ClampSize(int v) {
    return std::clamp(v, 1, Texture::kMaxSize);
}

}  // namespace

Texture::Texture(int width, int height, std::vector<Color32> pixels)
    : width(ClampSize(width)), height(ClampSize(height)), pixels(std::move(pixels)) {
    this->pixels.resize(std::size_t(this->width) * std::size_t(this->height));
}

Texture::Texture(int width, int height) : width(ClampSize(width)), height(ClampSize(height)) {}

Texture::~Texture() {
    ReleaseGl();
}

void Texture::ReleaseGl() {
    // A name from an earlier context died with it; deleting it now could hit an unrelated object.
    if (glName && glGeneration == GlContext::Generation() && GlContext::Available())
        glDeleteTextures(1, &glName);
    glName = 0;
}

Result<std::unique_ptr<Texture>> Texture::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return MakeError(path + ": cannot open");
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Decode(bytes.data(), bytes.size(), path);
}

Result<std::unique_ptr<Texture>> Texture::Decode(const std::uint8_t* data, std::size_t size,
                                                 std::string_view name) {
    std::string where(name);
    if (!data || size == 0) return MakeError(where + ": empty image");
    if (size > std::size_t(std::numeric_limits<int>::max())) return MakeError(where + ": image too large");
    int w = 0, h = 0, channels = 0;
    // Check the header first so a hostile file cannot make us allocate a huge picture.
    if (!stbi_info_from_memory(data, int(size), &w, &h, &channels))
        return MakeError(where + ": not a readable image (" + stbi_failure_reason() + ")");
    if (w <= 0 || h <= 0 || w > kMaxSize || h > kMaxSize)
        return MakeError(where + ": image is " + std::to_string(w) + " x " + std::to_string(h) +
                         ", larger than " + std::to_string(kMaxSize) + " allowed");
    stbi_uc* decoded = stbi_load_from_memory(data, int(size), &w, &h, &channels, 4);
    if (!decoded) return MakeError(where + ": cannot decode image (" + stbi_failure_reason() + ")");
    std::vector<Color32> px(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        const stbi_uc* row =
            decoded + std::size_t(h - 1 - y) * std::size_t(w) * 4;  // files are top row first
        for (int x = 0; x < w; ++x) {
            const stbi_uc* p = row + std::size_t(x) * 4;
            px[std::size_t(y) * std::size_t(w) + std::size_t(x)] = Color32(p[0], p[1], p[2], p[3]);
        }
    }
    stbi_image_free(decoded);
    return std::make_unique<Texture>(w, h, std::move(px));
}

Color32 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || pixels.empty()) return Color32(0, 0, 0, 0);
    return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
}

void Texture::SetPixel(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= width || y >= height || pixels.empty()) return;
    pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] = color;
    dirty = true;
}

void Texture::SetPixels(std::vector<Color32> newPixels) {
    pixels = std::move(newPixels);
    pixels.resize(std::size_t(width) * std::size_t(height));
    dirty = true;
}

void Texture::SetFilterLinear(bool linear) {
    if (filterLinear == linear) return;
    filterLinear = linear;
    if (glName && glGeneration == GlContext::Generation()) {
        glBindTexture(GL_TEXTURE_2D, glName);
        ApplySampling();
    }
}

void Texture::ApplySampling() const {
    GLint filter = filterLinear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

unsigned Texture::GlTexture() const {
    if (!GlContext::Available()) return 0;
    if (glGeneration != GlContext::Generation()) {
        glName = 0;
        glGeneration = GlContext::Generation();
        dirty = true;
    }
    if (!glName) glGenTextures(1, &glName);
    glBindTexture(GL_TEXTURE_2D, glName);
    if (dirty) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        ApplySampling();
        dirty = false;
    }
    return glName;
}

Result<void> Texture::SavePng(const std::string& path) const {
    if (pixels.empty()) return MakeError(path + ": no pixels to write");
    std::vector<std::uint8_t> rows(std::size_t(width) * std::size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Color32 c = pixels[std::size_t(height - 1 - y) * std::size_t(width) + std::size_t(x)];
            std::uint8_t* p = &rows[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    if (!stbi_write_png(path.c_str(), width, height, 4, rows.data(), width * 4))
        return MakeError(path + ": cannot write PNG");
    return {};
}

}  // namespace platform
