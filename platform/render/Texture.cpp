/*
 * Decodes PNG and JPEG files into RGBA pixels, keeps them on the CPU and uploads them to GL on
 * demand. Load and Decode make a new texture and LoadImage refills one, all through DecodePicture,
 * which picks the format by the first bytes of the data. Changing pixels only sets `dirty`; the
 * next GlTexture call uploads them. Rows are kept bottom first, so the decoders and SavePng flip.
 * The shared counter `decodedPixels` limits the memory of decoded pictures, and a texture gives
 * back its share when it is destroyed or refilled.
 */
#include "platform/render/Texture.h"

#include <png.h>
#include <stb/stb_image_write.h>
#include <turbojpeg.h>

#include <algorithm>
#include <atomic>
#include <limits>

#include "platform/core/CheckedFile.h"
#include "platform/render/Gl.h"
#include "platform/render/GlContext.h"
#include "platform/render/JpegLibrary.h"

namespace platform {
namespace {

// Keeps sides at 1 or more, so a zero or negative request still gives a texture with a pixel in
// it.
int ClampSize(int v) {
    return std::clamp(v, 1, Texture::kMaxSize);
}

// Pixels held by pictures decoded from files and still alive.
std::atomic<std::size_t> decodedPixels{0};

// libpng's simplified reader keeps its own error state; it frees itself on failure, so every way out of
// Decode after begin_read goes through here.
struct PngReader {
    png_image image{};
    PngReader() { image.version = PNG_IMAGE_VERSION; }
    ~PngReader() { png_image_free(&image); }
    std::string Reason() const { return image.message[0] ? std::string(image.message) : "corrupt data"; }
};

// Reads a PNG's header into `reader` (the size is checked before anything is allocated for the pixels).
Result<void> BeginPng(PngReader& reader, const std::uint8_t* data, std::size_t size, std::string_view name) {
    std::string where(name);
    if (!data || size == 0) return MakeError(where + ": empty image");
    // Only PNG: other formats stay out however they are named.
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) return MakeError(where + ": not a PNG picture");
    png_image& image = reader.image;
    // On success the header is parsed and image.width and image.height are set; no pixels are
    // decoded yet.
    if (!png_image_begin_read_from_memory(&image, data, size))
        return MakeError(where + ": cannot read PNG (" + reader.Reason() + ")");
    std::size_t w = image.width, h = image.height;
    if (w == 0 || h == 0 || w > std::size_t(Texture::kMaxDecodedSize) ||
        h > std::size_t(Texture::kMaxDecodedSize))
        return MakeError(where + ": picture is " + std::to_string(w) + " x " + std::to_string(h) +
                         ", larger than the " + std::to_string(Texture::kMaxDecodedSize) + " x " +
                         std::to_string(Texture::kMaxDecodedSize) + " allowed");
    return {};
}

// A JPEG starts with the marker 0xff 0xd8, followed by the 0xff that opens the next marker.
bool IsJpeg(const std::uint8_t* data, std::size_t size) {
    return data && size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff;
}

// Checks the sides before the product, so w * h is taken only of bounded numbers. Both decoders
// call this before they allocate the pixel buffer, so an oversized header costs no memory.
Result<void> CheckSize(std::size_t w, std::size_t h, const std::string& where) {
    if (w == 0 || h == 0 || w > std::size_t(Texture::kMaxDecodedSize) ||
        h > std::size_t(Texture::kMaxDecodedSize))
        return MakeError(where + ": picture is " + std::to_string(w) + " x " + std::to_string(h) +
                         ", larger than the " + std::to_string(Texture::kMaxDecodedSize) + " x " +
                         std::to_string(Texture::kMaxDecodedSize) + " allowed");
    // The counter holds only finished textures; this picture is added by Decode or LoadImage after
    // it is decoded.
    if (decodedPixels + w * h > Texture::kMaxDecodedPixelsInUse)
        return MakeError(where + ": pictures in use would exceed " +
                         std::to_string(Texture::kMaxDecodedPixelsInUse) + " pixels");
    return {};
}

struct Picture {
    int width = 0, height = 0;
    std::vector<Color32> pixels;  // bottom row first
};

Result<Picture> DecodePng(const std::uint8_t* data, std::size_t size, const std::string& where) {
    PngReader reader;
    png_image& image = reader.image;
    if (Result<void> begun = BeginPng(reader, data, size, where); !begun) return Error{begun.ErrorMessage()};
    std::size_t w = image.width, h = image.height;
    if (Result<void> fits = CheckSize(w, h, where); !fits) return Error{fits.ErrorMessage()};
    // libpng converts whatever the file holds, such as palette or grey, to four 8-bit channels.
    image.format = PNG_FORMAT_RGBA;
    Picture picture{int(w), int(h), std::vector<Color32>(w * h)};
    static_assert(sizeof(Color32) == 4, "decoded straight into RGBA bytes");
    // A negative stride fills the buffer bottom row first, the order textures keep.
    auto stride = -png_int_32(PNG_IMAGE_ROW_STRIDE(image));
    if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), stride, nullptr))
        return MakeError(where + ": cannot decode PNG (" + reader.Reason() + ")");
    return picture;
}

Result<Picture> DecodeJpeg(const std::uint8_t* data, std::size_t size, const std::string& where) {
    // Opened explicitly, because here the reason for a failed load can still be reported.
    if (Result<void> loaded = JpegLibrary().Open(); !loaded)
        return MakeError(where + ": " + loaded.ErrorMessage());
    // Frees the decoder on each way out. The messages below are copied into the error string
    // before that, while the handle is still alive.
    struct Handle {
        tjhandle h = tjInitDecompress();
        ~Handle() {
            if (h) tjDestroy(h);
        }
    } jpeg;
    if (!jpeg.h) return MakeError(where + ": cannot start the JPEG decoder");
    int w = 0, h = 0, subsampling = 0, colourSpace = 0;
    if (tjDecompressHeader3(jpeg.h, data, static_cast<unsigned long>(size), &w, &h, &subsampling,
                            &colourSpace) != 0)
        return MakeError(where + ": cannot read JPEG (" + tjGetErrorStr2(jpeg.h) + ")");
    if (w <= 0 || h <= 0) return MakeError(where + ": cannot read JPEG (no picture size)");
    if (Result<void> fits = CheckSize(std::size_t(w), std::size_t(h), where); !fits)
        return Error{fits.ErrorMessage()};
    // Sized for the call below: 4 bytes a pixel and w * 4 bytes a row, with no padding.
    Picture picture{w, h, std::vector<Color32>(std::size_t(w) * std::size_t(h))};
    // Warnings (data cut short, corrupt segments) stop the decode too: a half-grey picture from a broken
    // download is refused rather than shown.
    if (tjDecompress2(jpeg.h, data, static_cast<unsigned long>(size),
                      reinterpret_cast<unsigned char*>(picture.pixels.data()), w, w * 4, h, TJPF_RGBA,
                      TJFLAG_BOTTOMUP | TJFLAG_STOPONWARNING) != 0)
        return MakeError(where + ": cannot decode JPEG (" + tjGetErrorStr2(jpeg.h) + ")");
    return picture;
}

Result<Picture> DecodePicture(const std::uint8_t* data, std::size_t size, std::string_view name) {
    std::string where(name);
    if (!data || size == 0) return MakeError(where + ": empty image");
    if (IsJpeg(data, size)) return DecodeJpeg(data, size, where);
    // Only PNG and JPEG: other formats stay out however they are named.
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) return MakeError(where + ": not a PNG or JPEG picture");
    return DecodePng(data, size, where);
}

}  // namespace

Texture::Texture(int width, int height, std::vector<Color32> pixels)
    : width(ClampSize(width)), height(ClampSize(height)), pixels(std::move(pixels)) {
    // Pads or cuts to the clamped size, so GetPixel and SetPixel can index after checking only the
    // coordinates. `this->` is needed because the parameters hide the members.
    this->pixels.resize(std::size_t(this->width) * std::size_t(this->height));
}

// Leaves `pixels` empty, for textures with no CPU copy: GetPixel then gives transparent black and
// SetPixel does nothing.
Texture::Texture(int width, int height) : width(ClampSize(width)), height(ClampSize(height)) {}

Texture::~Texture() {
    ReleaseGl();
    decodedPixels -= heldDecodedPixels;
}

std::size_t Texture::DecodedPixelsInUse() {
    return decodedPixels;
}

void Texture::ReleaseGl() {
    // A name from an earlier context died with it; deleting it now could hit an unrelated object.
    if (glName && glGeneration == GlContext::Generation() && GlContext::Available())
        glDeleteTextures(1, &glName);
    glName = 0;
}

Result<std::unique_ptr<Texture>> Texture::Load(const std::string& path) {
    Result<std::string> bytes = CheckedFile::Read(path, kMaxFileBytes);
    if (!bytes) return Error{bytes.ErrorMessage()};
    return Decode(reinterpret_cast<const std::uint8_t*>(bytes.Value().data()), bytes.Value().size(), path);
}

// Reads the header only and does not test the limit on pixels in use, as nothing is allocated for
// them.
Result<glm::ivec2> Texture::ReadPngSize(const std::uint8_t* data, std::size_t size, std::string_view name) {
    PngReader reader;
    Result<void> begun = BeginPng(reader, data, size, name);
    if (!begun) return Error{begun.ErrorMessage()};
    return glm::ivec2(int(reader.image.width), int(reader.image.height));
}

Result<std::unique_ptr<Texture>> Texture::Decode(const std::uint8_t* data, std::size_t size,
                                                 std::string_view name) {
    Result<Picture> picture = DecodePicture(data, size, name);
    if (!picture) return Error{picture.ErrorMessage()};
    Picture& p = picture.Value();
    // Taken before the move, which leaves p.pixels empty.
    std::size_t count = p.pixels.size();
    auto texture = std::make_unique<Texture>(p.width, p.height, std::move(p.pixels));
    texture->heldDecodedPixels = count;
    decodedPixels += count;
    return texture;
}

// A failed decode returns before any member is touched, so the old picture stays. During the
// decode the old picture still counts against the limit, since both are in memory.
Result<void> Texture::LoadImage(const std::uint8_t* data, std::size_t size, std::string_view name) {
    Result<Picture> picture = DecodePicture(data, size, name);
    if (!picture) return Error{picture.ErrorMessage()};
    Picture& p = picture.Value();
    // Trades the old share for the new one: 100 in use with 40 held and a new picture of 60 gives
    // 60, then 120.
    decodedPixels -= heldDecodedPixels;
    heldDecodedPixels = p.pixels.size();
    decodedPixels += heldDecodedPixels;
    width = p.width;
    height = p.height;
    pixels = std::move(p.pixels);
    dirty = true;
    return {};
}

Color32 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || pixels.empty()) return Color32(0, 0, 0, 0);
    // Row y starts at y * width: in a texture 4 wide, (1, 2) is element 9.
    return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
}

void Texture::SetPixel(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= width || y >= height || pixels.empty()) return;
    pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] = color;
    dirty = true;
}

void Texture::SetPixels(std::vector<Color32> newPixels) {
    pixels = std::move(newPixels);
    // A wrong count is cut or padded, so that the upload, which reads width * height pixels, stays
    // inside the buffer.
    pixels.resize(std::size_t(width) * std::size_t(height));
    dirty = true;
}

// Trades buffers without copying: the caller gets the old pixels back and can refill them for the
// next swap. A buffer of the wrong size is ignored and `dirty` stays as it was.
void Texture::SwapPixels(std::vector<Color32>& other) {
    if (other.size() != std::size_t(width) * std::size_t(height)) return;
    pixels.swap(other);
    dirty = true;
}

void Texture::SetFilterLinear(bool linear) {
    if (filterLinear == linear) return;
    filterLinear = linear;
    // With no GL texture in this context yet, the new filter is picked up by the upload in
    // GlTexture.
    if (glName && glGeneration == GlContext::Generation()) {
        glBindTexture(GL_TEXTURE_2D, glName);
        ApplySampling();
    }
}

// Acts on the texture bound to GL_TEXTURE_2D, so callers bind first. Neither filter uses mipmaps,
// so the single level uploaded is enough.
void Texture::ApplySampling() const {
    GLint filter = filterLinear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

unsigned Texture::GlTexture() const {
    if (!GlContext::Available()) return 0;
    // After a context change the old name means nothing here, so the pixels are uploaded again
    // under a new one.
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
            // PNG stores the top row first: with height 3, output row 0 takes row 2 of `pixels`.
            Color32 c = pixels[std::size_t(height - 1 - y) * std::size_t(width) + std::size_t(x)];
            std::uint8_t* p = &rows[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    if (!stbi_write_png(path.c_str(), width, height, 4, rows.data(), width * 4))
        return MakeError(path + ": cannot write PNG");
    return {};
}

}  // namespace platform
