#include "tests/platform/ui/AssetFuzzTargets.h"

#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Texture.h"
#include "platform/ui/Font.h"
#include "platform/ui/SpriteAtlas.h"

namespace limber::testing {

using namespace platform;

void FuzzFont(const std::uint8_t* data, std::size_t size) {
    LogCapture quiet;
    auto font = Font::FromBytes("Fuzz", std::string(reinterpret_cast<const char*>(data), size), "fuzz.ttf");
    if (!font) return;
    Font& f = *font.Value();
    // Text layout's uses: presence, metrics, glyphs at small and large sizes (which also grows the atlas).
    const char* text = "AaBgWj\xC3\xA9\xE2\x82\xAC?";
    f.RequestCharactersInTexture("W", 512);  // the largest glyph size, once: big atlases are slow to fill
    for (int px : {1, 9, 24, 140}) {
        f.RequestCharactersInTexture(text, px);
        CharacterInfo info;
        for (char32_t c : {U'A', U'g', U'\u20AC'}) {
            f.GetCharacterInfo(c, info, px);
            (void)f.Advance(c, px);
            (void)f.HasCharacter(c);
        }
        (void)(f.Ascent(px) + f.Descent(px) + f.LineHeight(px));
    }
}

namespace {

void DecodeAndTouch(const std::uint8_t* data, std::size_t size) {
    auto texture = Texture::Decode(data, size, "fuzz.png");
    if (!texture) return;
    const Texture& t = *texture.Value();
    // Every pixel must be there: touch the corners and the middle.
    volatile unsigned sum = 0;
    for (auto [x, y] : {std::pair{0, 0}, {t.Width() - 1, t.Height() - 1}, {t.Width() / 2, t.Height() / 2}})
        sum = sum + t.GetPixel(x, y).a;
    (void)sum;
}

// The decoder library is not instrumented, so coverage cannot steer mutations past its chunk checksums;
// with the checksums made right again, mutated chunk contents reach its parsers.
std::vector<std::uint8_t> WithChunkChecksumsFixed(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> out(data, data + size);
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(out[at]) << 24 | std::uint32_t(out[at + 1]) << 16 |
               std::uint32_t(out[at + 2]) << 8 | out[at + 3];
    };
    for (std::size_t at = 8; at + 12 <= out.size();) {
        std::size_t length = u32(at);
        if (length > out.size() - at - 12) break;
        uLong crc = crc32(0, out.data() + at + 4, uInt(length + 4));
        for (int i = 0; i < 4; ++i) out[at + 8 + length + std::size_t(i)] = std::uint8_t(crc >> (24 - 8 * i));
        at += 12 + length;
    }
    return out;
}

}  // namespace

void FuzzImage(const std::uint8_t* data, std::size_t size) {
    DecodeAndTouch(data, size);
    if (size < 8) return;
    std::vector<std::uint8_t> fixed = WithChunkChecksumsFixed(data, size);
    DecodeAndTouch(fixed.data(), fixed.size());
}

void FuzzSpriteList(const std::uint8_t* data, std::size_t size) {
    const vec2 picture(64, 32);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto defs = SpriteAtlas::ParseList("fuzz.json", text, picture);
    if (!defs) return;
    auto texture = std::make_unique<Texture>(int(picture.x), int(picture.y), std::vector<Color32>{});
    auto atlas = SpriteAtlas::Make("fuzz", std::move(texture), std::move(defs.Value()));
    if (!atlas) return;
    std::vector<std::shared_ptr<Sprite>> sprites;
    atlas.Value()->GetSprites(sprites);
    volatile float sum = 0;
    for (const auto& s : sprites) {
        Rect uv = s->UVRect();
        sum = sum + uv.min.x + uv.size.y + s->Pivot().x;
        (void)atlas.Value()->GetSprite(s->Name());
    }
    (void)sum;
}

}  // namespace limber::testing
