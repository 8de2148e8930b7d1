// Downloaded photos are JPEGs: decoded with the same limits as PNGs, bottom row first like every texture.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/Texture.h"
#include "tests/support/TestPictures.h"

namespace {

using platform::Texture;
using namespace limber::testing;

const std::uint8_t* Bytes(const std::string& s) {
    return reinterpret_cast<const std::uint8_t*>(s.data());
}

TEST(JpegTextureTest, AJpegDecodesBottomRowFirstIntoATextureOfItsSize) {
    std::string jpeg = EncodeJpegFile(GradientPixels(40, 30), 40, 30);
    auto decoded = Texture::Decode(Bytes(jpeg), jpeg.size(), "photo.jpg");
    ASSERT_TRUE(decoded) << decoded.ErrorMessage();
    const Texture& t = *decoded.Value();
    EXPECT_EQ(t.Width(), 40);
    EXPECT_EQ(t.Height(), 30);
    // The file's top row (green 0) is the texture's last row; lossy, so compared loosely.
    EXPECT_LT(t.GetPixel(0, 29).g, 12);
    EXPECT_GT(t.GetPixel(0, 0).g, 243);
    EXPECT_GT(t.GetPixel(39, 29).r, 243);
    EXPECT_LT(t.GetPixel(0, 29).r, 12);
    EXPECT_EQ(t.GetPixel(20, 15).a, 255);

    // LoadImage puts the picture into an existing texture, which takes its size.
    Texture reused(512, 512, {});
    ASSERT_TRUE(reused.LoadImage(Bytes(jpeg), jpeg.size(), "photo.jpg"));
    EXPECT_EQ(reused.Width(), 40);
    EXPECT_EQ(reused.Height(), 30);
    EXPECT_EQ(reused.Pixels().size(), 40u * 30u);
}

TEST(JpegTextureTest, BrokenOrOversizedJpegsAreRefusedAndLeaveTheTextureAlone) {
    std::string whole = EncodeJpegFile(GradientPixels(64, 64), 64, 64);
    std::string cut = whole.substr(0, whole.size() / 2);
    // The frame header (SOF0) holds height then width; one over the limit is refused before decoding.
    std::string wide = whole;
    std::size_t sof = wide.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    int over = Texture::kMaxDecodedSize + 1;
    wide[sof + 7] = char(over >> 8), wide[sof + 8] = char(over & 0xff);
    std::string noise = "\xFF\xD8\xFF" + std::string(500, '\x33');
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"cut short", cut, "cannot decode JPEG"},
        {"wider than allowed", wide, "larger than"},
        {"noise after the marker", noise, "JPEG"},
    };
    Texture kept(8, 8, {});
    for (const Case& c : cases) {
        auto r = Texture::Decode(Bytes(c.bytes), c.bytes.size(), "p.jpg");
        ASSERT_FALSE(r) << c.what;
        EXPECT_EQ(r.ErrorMessage().rfind("p.jpg: ", 0), 0u) << c.what << ": " << r.ErrorMessage();
        EXPECT_NE(r.ErrorMessage().find(c.message), std::string::npos) << c.what << ": " << r.ErrorMessage();
        EXPECT_FALSE(kept.LoadImage(Bytes(c.bytes), c.bytes.size(), "p.jpg"));
        EXPECT_EQ(kept.Width(), 8);
    }
    std::size_t before = Texture::DecodedPixelsInUse();
    {
        Texture reused(512, 512, {});
        ASSERT_TRUE(reused.LoadImage(Bytes(whole), whole.size(), "p.jpg"));
        ASSERT_TRUE(reused.LoadImage(Bytes(whole), whole.size(), "p.jpg"));  // counted once, not twice
        EXPECT_EQ(Texture::DecodedPixelsInUse(), before + 64u * 64u);
    }
    EXPECT_EQ(Texture::DecodedPixelsInUse(), before);
}

}  // namespace
