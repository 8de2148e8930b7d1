// A TrueType font family (regular, bold, italic, bold italic files) read with FreeType and rasterised on
// demand into one glyph atlas. The regular face is read at load; the other styles when first used. Texts ask
// for the characters they show at a pixel size; the atlas grows when it fills up, and when it cannot grow it
// is cleared and `textureRebuilt` tells every text to ask again.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Action.h"
#include "platform/core/Math.h"
#include "platform/core/Result.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
ENUM_NAMES(FontStyle, "Normal", "Bold", "Italic", "BoldAndItalic")

/// A glyph as placed in the atlas, at one pixel size and style.
struct CharacterInfo {
    char32_t index = 0;
    int size = 0;
    FontStyle style = FontStyle::Normal;
    /// Pen advance in pixels.
    float advance = 0;
    /// Glyph box in pixels relative to the pen on the baseline, y up.
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    /// Texture coordinates of the glyph box's corners (origin lower-left).
    vec2 uvBottomLeft{0}, uvBottomRight{0}, uvTopLeft{0}, uvTopRight{0};
};

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Loads a family from a regular-style file and optional files for the other styles (empty: the
    /// regular face stands in). Fails on an unreadable or invalid regular file or a missing style file;
    /// a style file found invalid at first use is logged and the regular face stands in for it. The
    /// files are mapped, not copied (see MappedFile): for installed fonts, which are never cut short.
    static Result<std::unique_ptr<Font>> Load(std::string name, const std::string& regularPath,
                                              const std::string& boldPath = {},
                                              const std::string& italicPath = {},
                                              const std::string& boldItalicPath = {});
    /// A one-face family from the bytes of a font file (content fonts, read through the asset
    /// database); `file` names it in errors.
    static Result<std::unique_ptr<Font>> FromBytes(std::string name, std::string bytes,
                                                   std::string_view file);
    /// DejaVu Sans from the system fonts, loaded once; null (error logged once) when it is not installed.
    static std::shared_ptr<Font> Default();

    const std::string& Name() const { return name; }
    /// The face has a glyph for `c`.
    bool HasCharacter(char32_t c, FontStyle style = FontStyle::Normal) const;

    /// Puts the characters of UTF-8 `text` at `size` pixels into the atlas (missing glyphs are skipped).
    void RequestCharactersInTexture(std::string_view text, int size, FontStyle style = FontStyle::Normal);
    /// Glyph data of a character already put into the atlas; false when it is not there.
    bool GetCharacterInfo(char32_t c, CharacterInfo& out, int size,
                          FontStyle style = FontStyle::Normal) const;

    // Measurement at `size` pixels, without touching the atlas.
    /// Pen advance of `c` in pixels (0 for missing glyphs).
    float Advance(char32_t c, int size, FontStyle style = FontStyle::Normal) const;
    /// Height above the baseline, pixels.
    float Ascent(int size, FontStyle style = FontStyle::Normal) const;
    /// Depth below the baseline, pixels (positive).
    float Descent(int size, FontStyle style = FontStyle::Normal) const;
    /// Distance between baselines at line spacing 1, pixels.
    float LineHeight(int size, FontStyle style = FontStyle::Normal) const;

    /// Width and height of the square atlas in pixels.
    int AtlasSize() const { return atlasSize; }
    /// One coverage byte per pixel, rows from the bottom up; empty while no glyph with pixels is placed.
    const std::vector<std::uint8_t>& AtlasPixels() const { return atlas; }
    /// Changes whenever the atlas pixels change.
    unsigned AtlasVersion() const { return atlasVersion; }
    /// Raised after glyphs moved or were dropped: texts must ask for their characters again.
    Action<> textureRebuilt;

    /// Largest atlas side before the atlas is cleared instead of grown.
    static constexpr int kMaxAtlasSize = 4096;
    /// Largest font file read.
    static constexpr std::size_t kMaxFileBytes = 16u << 20;

private:
    struct Face;
    struct GlyphKey {
        char32_t c;
        int size;
        FontStyle style;
        friend bool operator==(const GlyphKey&, const GlyphKey&) = default;
    };
    struct GlyphKeyHash {
        std::size_t operator()(const GlyphKey& k) const {
            return std::hash<std::uint64_t>()((std::uint64_t(k.c) << 24) ^ (std::uint64_t(k.size) << 4) ^
                                              std::uint64_t(k.style));
        }
    };

    explicit Font(std::string name);
    static Result<std::unique_ptr<Font>> Make(std::string name);
    /// A new family around its opened regular face; `file` names the face in errors.
    static Result<std::unique_ptr<Font>> WithRegularFace(std::string name, std::unique_ptr<Face> face,
                                                         std::string_view file);
    /// Opens `face` from its bytes; `shown` names the file in errors.
    Result<void> Open(Face& face, std::string_view shown) const;
    /// The face for `style`, opened on first use; the regular face when the style has none or it is bad.
    Face& FaceFor(FontStyle style) const;
    bool Place(const GlyphKey& key);
    void ResetAtlas(int size);

    std::string name;
    void* library = nullptr;  // the FreeType library of this font's faces
    std::array<std::unique_ptr<Face>, 4> faces;
    std::unordered_map<GlyphKey, CharacterInfo, GlyphKeyHash> glyphs;
    std::vector<std::uint8_t> atlas;
    int atlasSize = 0;
    unsigned atlasVersion = 0;
    // Shelf packing: glyphs fill rows left to right; a new shelf starts above the tallest glyph.
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
};

/// Font fields are written in files as asset names: "DejaVuSans" (the system font) or a .ttf under
/// content/ without its extension.
template <>
struct FieldTraits<std::shared_ptr<Font>> {
    static FieldType Make() { return CustomFieldType<std::shared_ptr<Font>>("Font"); }
};

}  // namespace platform
