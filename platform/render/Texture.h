// An RGBA picture held on the CPU and uploaded to GL on first use. Rows run bottom to top, like GL
// textures and screen coordinates: pixel (x, y) is Pixels()[y * Width() + x] with y = 0 the bottom row.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/core/Result.h"

namespace platform {

class Texture {
public:
    /// Largest width or height of any texture; bigger sizes are clamped.
    static constexpr int kMaxSize = 8192;
    /// Largest width or height of a decoded picture; bigger ones are refused.
    static constexpr int kMaxDecodedSize = 4096;
    /// Most pixels all decoded pictures alive at once may hold (256 MB of RGBA); a decode past it fails.
    static constexpr std::size_t kMaxDecodedPixelsInUse = std::size_t(1) << 26;
    /// Largest picture file Load reads.
    static constexpr std::size_t kMaxFileBytes = 64u << 20;

    /// A picture of `width` x `height` (each 1..kMaxSize) from `pixels` (bottom row first; resized to fit).
    Texture(int width, int height, std::vector<Color32> pixels);
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Reads a PNG or JPEG file (a regular file of at most kMaxFileBytes).
    static Result<std::unique_ptr<Texture>> Load(const std::string& path);
    /// Decodes a PNG or JPEG in memory (any other format is refused, as are pictures over
    /// kMaxDecodedSize or the pixel budget, and JPEGs with corrupt or missing data); `name` is used in
    /// error messages.
    static Result<std::unique_ptr<Texture>> Decode(const std::uint8_t* data, std::size_t size,
                                                   std::string_view name);
    /// Decodes a PNG or JPEG in memory (as Decode) into this texture, which takes the picture's size.
    /// On an error the texture is left as it was.
    Result<void> LoadImage(const std::uint8_t* data, std::size_t size, std::string_view name);

    /// The size of the PNG in memory, from its header alone, with Decode's checks on the format and the
    /// size (so a picture whose header passes decodes unless its pixel data is corrupt).
    static Result<glm::ivec2> ReadPngSize(const std::uint8_t* data, std::size_t size, std::string_view name);

    /// Pixels held by decoded pictures alive now (counted against kMaxDecodedPixelsInUse).
    static std::size_t DecodedPixelsInUse();

    int Width() const { return width; }
    int Height() const { return height; }

    /// The CPU copy, bottom row first; empty for render textures (use RenderTexture::ReadPixels).
    const std::vector<Color32>& Pixels() const { return pixels; }
    /// Pixel at (x, y) from the bottom-left; transparent black outside the picture.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 color);
    /// Replaces every pixel (bottom row first; resized to fit); uploaded again on next use.
    void SetPixels(std::vector<Color32> newPixels);
    /// Exchanges the pixels with `other`, which must hold Width() x Height() of them: a new picture of the
    /// same size without a copy or an allocation (video frames). Uploaded again on next use.
    void SwapPixels(std::vector<Color32>& other);
    /// Linear (smooth) or nearest-pixel sampling; linear by default.
    void SetFilterLinear(bool linear);

    /// Writes the picture as a PNG (top row first, as files expect).
    Result<void> SavePng(const std::string& path) const;

    /// GL texture name for drawing. Needs a current context (GlContext::Available()); 0 without one.
    virtual unsigned GlTexture() const;

protected:
    /// A texture whose pixels live only on the GPU (render textures).
    Texture(int width, int height);
    /// Deletes the GL texture if it belongs to the current context.
    void ReleaseGl();
    void ApplySampling() const;

    int width;
    int height;
    std::vector<Color32> pixels;
    // The GL copy is a cache of the pixels: made and refreshed from const use.
    mutable unsigned glName = 0;
    mutable unsigned glGeneration = 0;
    mutable bool dirty = true;
    bool filterLinear = true;

private:
    std::size_t heldDecodedPixels = 0;
};

}  // namespace platform
