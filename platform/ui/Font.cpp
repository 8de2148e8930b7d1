#include "platform/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/core/CheckedFile.h"
#include "platform/core/Log.h"
#include "platform/ui/Utf8.h"

namespace platform {

namespace {

constexpr int kInitialAtlasSize = 512;
constexpr int kPadding = 1;  // empty pixels around each glyph so filtering never bleeds into a neighbour
constexpr int kMaxGlyphPixels = 512;
constexpr const char* kSystemFontFolder = "/usr/share/fonts/truetype/dejavu/";

// A hostile outline can span thousands of pixels, and FreeType would allocate the whole bitmap before
// we clip it: such glyphs get no pixels.
bool FitsAGlyphBox(FT_GlyphSlot slot) {
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    constexpr FT_Pos kLimit = FT_Pos(kMaxGlyphPixels + 2) * 64;  // 26.6 pixels, a pixel of rounding each side
    return box.xMax - box.xMin <= kLimit && box.yMax - box.yMin <= kLimit && box.xMin > -kLimit * 4 &&
           box.xMax < kLimit * 4 && box.yMin > -kLimit * 4 && box.yMax < kLimit * 4;
}

}  // namespace

// One face of the family. A style face's file is read on first use (the regular one at load); FreeType
// reads the face from its bytes for as long as it is open, so they never move once it is. System font
// files are mapped, not copied: FreeType reads only a few of their tables and the glyphs it draws.
struct Font::Face {
    std::string path;   // the file a style face is read from on first use; empty for the regular face
    std::string bytes;  // a content font's own copy
    MappedFile mapped;  // or a font file's mapping
    FT_Face face = nullptr;
    bool tried = false;                        // opening was attempted
    bool usable = false;                       // opened and fit to lay text out with
    int ascent = 0, descent = 0, lineGap = 0;  // font units, y up (descent negative)
    int requestedSize = 0;                     // pixel size FreeType is set to now

    ~Face() {
        if (face) FT_Done_Face(face);
    }
    std::string_view Data() const {
        return mapped.Bytes().empty() ? std::string_view(bytes) : mapped.Bytes();
    }
    /// Pixels per font unit at `size` pixels from the lowest descent to the highest ascent.
    float Scale(int size) const { return float(size) / float(ascent - descent); }
    unsigned GlyphIndex(char32_t c) const { return c > 0x10FFFF ? 0 : FT_Get_Char_Index(face, FT_ULong(c)); }
    /// Advance of a glyph in font units, unhinted, as layout wants it.
    float AdvanceUnits(unsigned glyph) const {
        FT_Fixed advance = 0;
        if (FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) != 0) return 0;
        return float(advance);
    }
};

Font::Font(std::string name) : name(std::move(name)) {}
Font::~Font() {
    for (auto& face : faces) face.reset();  // faces before the library that made them
    if (library) FT_Done_FreeType(static_cast<FT_Library>(library));
}

Result<void> Font::Open(Face& face, std::string_view shown) const {
    face.tried = true;
    std::string where(shown);
    FT_Face ft = nullptr;
    std::string_view data = face.Data();
    if (data.size() < 12 ||
        FT_New_Memory_Face(static_cast<FT_Library>(library), reinterpret_cast<const FT_Byte*>(data.data()),
                           FT_Long(data.size()), 0, &ft) != 0)
        return Error{where + ": not a TrueType font"};
    // A face FreeType opened but we refuse is closed here, so `face` holds only a face it can use and
    // the library frees nothing twice.
    auto refuse = [&](std::string why) -> Result<void> {
        FT_Done_Face(ft);
        return Error{where + why};
    };
    // Only outline fonts: bitmap-only formats have no scalable metrics to lay text out with.
    if (!FT_IS_SFNT(ft) || !FT_IS_SCALABLE(ft)) return refuse(": not a TrueType font");
    if (ft->ascender - ft->descender <= 0 || ft->units_per_EM == 0)
        return refuse(": font has no vertical metrics");
    FT_Select_Charmap(ft, FT_ENCODING_UNICODE);
    face.face = ft;
    face.ascent = ft->ascender;
    face.descent = ft->descender;
    face.lineGap = ft->height - (ft->ascender - ft->descender);
    face.usable = true;
    return {};
}

Result<std::unique_ptr<Font>> Font::Make(std::string name) {
    std::unique_ptr<Font> font(new Font(std::move(name)));
    FT_Library ft = nullptr;
    if (FT_Init_FreeType(&ft) != 0) return Error{"font " + font->name + ": FreeType cannot start"};
    font->library = ft;
    return font;
}

Result<std::unique_ptr<Font>> Font::Load(std::string name, const std::string& regularPath,
                                         const std::string& boldPath, const std::string& italicPath,
                                         const std::string& boldItalicPath) {
    Result<MappedFile> regular = CheckedFile::Map(regularPath, kMaxFileBytes);
    if (!regular) return Error{regular.ErrorMessage()};
    auto face = std::make_unique<Face>();
    face->mapped = std::move(regular.Value());
    Result<std::unique_ptr<Font>> made = WithRegularFace(std::move(name), std::move(face), regularPath);
    if (!made) return made;
    Font& font = *made.Value();
    const std::string* paths[3] = {&boldPath, &italicPath, &boldItalicPath};
    for (std::size_t i = 0; i < 3; ++i) {
        if (paths[i]->empty()) continue;
        // The other styles are read when first asked for; a missing file is an error now, not then.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(*paths[i], ec)) return Error{*paths[i] + ": no such font file"};
        auto face = std::make_unique<Face>();
        face->path = *paths[i];
        font.faces[i + 1] = std::move(face);
    }
    return made;
}

Result<std::unique_ptr<Font>> Font::FromBytes(std::string name, std::string bytes, std::string_view file) {
    auto face = std::make_unique<Face>();
    face->bytes = std::move(bytes);
    return WithRegularFace(std::move(name), std::move(face), file);
}

Result<std::unique_ptr<Font>> Font::WithRegularFace(std::string name, std::unique_ptr<Face> face,
                                                    std::string_view file) {
    Result<std::unique_ptr<Font>> made = Make(std::move(name));
    if (!made) return made;
    Font& font = *made.Value();
    // The font owns the face before it opens, so faces always go before the library that made them.
    font.faces[0] = std::move(face);
    if (Result<void> opened = font.Open(*font.faces[0], file); !opened) return Error{opened.ErrorMessage()};
    font.ResetAtlas(kInitialAtlasSize);
    return made;
}

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font = []() -> std::shared_ptr<Font> {
        std::string base = std::string(kSystemFontFolder) + "DejaVuSans";
        auto loaded = Load("DejaVuSans", base + ".ttf", base + "-Bold.ttf", base + "-Oblique.ttf",
                           base + "-BoldOblique.ttf");
        if (!loaded) {
            LogError("Font: " + loaded.ErrorMessage() + " (install fonts-dejavu-core)");
            return nullptr;
        }
        return std::shared_ptr<Font>(std::move(loaded.Value()));
    }();
    return font;
}

Font::Face& Font::FaceFor(FontStyle style) const {
    Face* face = faces[std::size_t(style)].get();
    if (!face) return *faces[0];
    if (!face->tried) {
        Result<MappedFile> mapped = CheckedFile::Map(face->path, kMaxFileBytes);
        Result<void> opened = mapped ? Result<void>{} : Result<void>{Error{mapped.ErrorMessage()}};
        if (mapped) {
            face->mapped = std::move(mapped.Value());
            opened = Open(*face, face->path);
        }
        if (!opened) LogError("Font " + name + ": " + opened.ErrorMessage() + "; the regular face stands in");
        face->tried = true;
    }
    return face->usable ? *face : *faces[0];
}

bool Font::HasCharacter(char32_t c, FontStyle style) const {
    return FaceFor(style).GlyphIndex(c) != 0;
}

float Font::Advance(char32_t c, int size, FontStyle style) const {
    const Face& face = FaceFor(style);
    unsigned glyph = face.GlyphIndex(c);
    if (glyph == 0) return 0;
    return face.AdvanceUnits(glyph) * face.Scale(size);
}

float Font::Ascent(int size, FontStyle style) const {
    const Face& face = FaceFor(style);
    return float(face.ascent) * face.Scale(size);
}
float Font::Descent(int size, FontStyle style) const {
    const Face& face = FaceFor(style);
    return -float(face.descent) * face.Scale(size);
}
float Font::LineHeight(int size, FontStyle style) const {
    const Face& face = FaceFor(style);
    return float(face.ascent - face.descent + face.lineGap) * face.Scale(size);
}

void Font::ResetAtlas(int size) {
    atlasSize = size;
    // The pixels are made with the first glyph that has any: a font only measured never needs them.
    atlas.clear();
    shelfX = shelfY = shelfHeight = 0;
    ++atlasVersion;
}

bool Font::Place(const GlyphKey& key) {
    Face& face = FaceFor(key.style);
    unsigned glyph = face.GlyphIndex(key.c);
    if (glyph == 0) return true;  // nothing to place: the character stays absent
    float scale = face.Scale(key.size);
    // Sized like layout measures: `size` pixels from the lowest descent to the highest ascent.
    if (face.requestedSize != key.size) {
        FT_Size_RequestRec request{FT_SIZE_REQUEST_TYPE_REAL_DIM, 0, FT_Long(key.size) * 64, 0, 0};
        face.requestedSize = FT_Request_Size(face.face, &request) == 0 ? key.size : 0;
    }
    // Unhinted, like the advances layout uses; a glyph that cannot be drawn keeps its advance, no pixels.
    const FT_Bitmap* bitmap = nullptr;
    int left = 0, top = 0;
    if (face.requestedSize == key.size &&
        FT_Load_Glyph(face.face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
        FitsAGlyphBox(face.face->glyph) && FT_Render_Glyph(face.face->glyph, FT_RENDER_MODE_NORMAL) == 0 &&
        face.face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        bitmap = &face.face->glyph->bitmap;
        left = std::clamp(face.face->glyph->bitmap_left, -kMaxGlyphPixels, kMaxGlyphPixels);
        top = std::clamp(face.face->glyph->bitmap_top, -kMaxGlyphPixels, kMaxGlyphPixels);
    }
    int w = bitmap ? std::min(int(bitmap->width), kMaxGlyphPixels) : 0;
    int h = bitmap ? std::min(int(bitmap->rows), kMaxGlyphPixels) : 0;

    if (shelfX + w + kPadding > atlasSize) {
        shelfY += shelfHeight + kPadding;
        shelfX = 0;
        shelfHeight = 0;
    }
    if (w + kPadding > atlasSize || shelfY + h + kPadding > atlasSize) return false;

    int px = shelfX + kPadding, py = shelfY + kPadding;  // lower-left pixel of the glyph in the atlas
    if (w > 0 && h > 0) {
        if (atlas.empty()) atlas.assign(std::size_t(atlasSize) * std::size_t(atlasSize), 0);
        // FreeType rows run top-down (bottom-up when the pitch is negative); the atlas keeps them
        // bottom-up like texture coordinates.
        int stride = std::abs(bitmap->pitch);
        for (int row = 0; row < h; ++row) {
            int memoryRow = bitmap->pitch >= 0 ? row : int(bitmap->rows) - 1 - row;
            const unsigned char* src = bitmap->buffer + std::ptrdiff_t(memoryRow) * stride;
            std::copy_n(src, w, atlas.begin() + std::ptrdiff_t(py + h - 1 - row) * atlasSize + px);
        }
    }
    shelfX += w + kPadding;
    shelfHeight = std::max(shelfHeight, h + kPadding);

    CharacterInfo info;
    info.index = key.c;
    info.size = key.size;
    info.style = key.style;
    info.advance = face.AdvanceUnits(glyph) * scale;
    info.minX = left;
    info.maxX = left + w;
    info.maxY = top;
    info.minY = top - h;
    float s = float(atlasSize);
    info.uvBottomLeft = {px / s, py / s};
    info.uvBottomRight = {(px + w) / s, py / s};
    info.uvTopLeft = {px / s, (py + h) / s};
    info.uvTopRight = {(px + w) / s, (py + h) / s};
    glyphs[key] = info;
    ++atlasVersion;
    return true;
}

void Font::RequestCharactersInTexture(std::string_view text, int size, FontStyle style) {
    size = std::clamp(size, 1, kMaxGlyphPixels);
    bool rebuilt = false;
    for (std::size_t i = 0; i < text.size();) {
        GlyphKey key{utf8::Next(text, i), size, style};
        if (glyphs.count(key)) continue;
        if (Place(key)) continue;
        // Full: grow and place every known glyph again, or, at the largest size, keep only this request.
        std::vector<GlyphKey> keep;
        if (atlasSize < kMaxAtlasSize) {
            for (const auto& [k, info] : glyphs) keep.push_back(k);
            ResetAtlas(atlasSize * 2);
        } else {
            ResetAtlas(atlasSize);
        }
        glyphs.clear();
        for (const GlyphKey& k : keep) Place(k);
        for (std::size_t j = 0; j < text.size();) {
            GlyphKey again{utf8::Next(text, j), size, style};
            if (!glyphs.count(again)) Place(again);
        }
        rebuilt = true;
        break;
    }
    if (rebuilt) textureRebuilt.Invoke();
}

bool Font::GetCharacterInfo(char32_t c, CharacterInfo& out, int size, FontStyle style) const {
    auto it = glyphs.find({c, std::clamp(size, 1, kMaxGlyphPixels), style});
    if (it == glyphs.end()) return false;
    out = it->second;
    return true;
}

}  // namespace platform
