// Primitive meshes and texture pixels, without a GL context.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cmath>
#include <filesystem>

#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

using namespace platform;

namespace {

// Encodes RGBA rows (top row first, as files hold them) to PNG bytes in memory.
std::vector<unsigned char> EncodePng(const unsigned char* rgba, int w, int h) {
    std::vector<unsigned char> out;
    // stb passes &out back as ctx, and the lambda captures nothing because it has to convert to a
    // plain C function pointer. It appends instead of assigning, so the result is whole even if
    // the bytes arrive in several calls. The last argument is the stride: w * 4 bytes, rows packed
    // without padding.
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* bytes = static_cast<unsigned char*>(data);
            static_cast<std::vector<unsigned char>*>(ctx)->insert(
                static_cast<std::vector<unsigned char>*>(ctx)->end(), bytes, bytes + size);
        },
        &out, w, h, 4, rgba, w * 4);
    return out;
}

TEST(MeshTest, PrimitivesAreWellFormedWithTheirUnitSizes) {
    struct Case {
        PrimitiveType type;
        vec3 lo, hi;
    };
    // Capsule and cylinder are 2 units high and 1 wide, so they reach from -1 to 1 in y; the quad
    // is flat, with both z bounds at 0.
    for (Case c : {Case{PrimitiveType::Box, vec3(-0.5f), vec3(0.5f)},
                   Case{PrimitiveType::Sphere, vec3(-0.5f), vec3(0.5f)},
                   Case{PrimitiveType::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                   Case{PrimitiveType::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                   Case{PrimitiveType::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}}}) {
        const Mesh& m = Mesh::Primitive(c.type);
        SCOPED_TRACE(int(c.type));
        ASSERT_EQ(m.positions.size(), m.normals.size());
        ASSERT_FALSE(m.indices.empty());
        // Indices come in threes, one triangle each, and must name an existing vertex. The
        // per-element checks are ASSERTs, so a broken mesh stops at its first bad entry instead of
        // reporting each one.
        EXPECT_EQ(m.indices.size() % 3, 0u);
        for (auto i : m.indices) ASSERT_LT(i, m.positions.size());
        for (vec3 n : m.normals) ASSERT_NEAR(glm::length(n), 1, 1e-4f);
        auto [lo, hi] = m.Bounds();
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(lo[a], c.lo[a], 1e-4f);
            EXPECT_NEAR(hi[a], c.hi[a], 1e-4f);
        }
    }
    // The quad faces a camera on the negative z side.
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Quad).normals[0], vec3(0, 0, -1));
}

TEST(TextureTest, PngRowsAreReadBottomRowFirstAndSavedBack) {
    // 2 x 2 file, top row red and green, bottom row blue and white.
    const unsigned char file[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    // The file's first row (red, green) must land at y = 1 and its second (blue, white) at y = 0.
    auto png = EncodePng(file, 2, 2);
    auto tex = Texture::Decode(png.data(), png.size(), "quad.png");
    ASSERT_TRUE(tex.Ok()) << tex.ErrorMessage();
    EXPECT_EQ((*tex)->GetPixel(0, 1), Color32(255, 0, 0));  // top-left
    EXPECT_EQ((*tex)->GetPixel(0, 0), Color32(0, 0, 255));  // bottom-left
    // Coordinates outside the 2 x 2 picture give transparent black, not an error.
    EXPECT_EQ((*tex)->GetPixel(5, 5), Color32(0, 0, 0, 0));

    // Saving has to flip the rows back to file order. The two rows differ, so a flip missing on
    // one side would show as swapped rows, and PNG is lossless, so the pixels can be compared
    // exactly.
    auto path = std::filesystem::temp_directory_path() / "limber_texture_test.png";
    ASSERT_TRUE((*tex)->SavePng(path.string()).Ok());
    auto again = Texture::Load(path.string());
    ASSERT_TRUE(again.Ok()) << again.ErrorMessage();
    EXPECT_EQ((*again)->Pixels(), (*tex)->Pixels());
    std::filesystem::remove(path);
}

TEST(TextureTest, BadInputIsRefusedWithTheNameInTheMessage) {
    const std::uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8};
    auto bad = Texture::Decode(junk, sizeof junk, "junk.png");
    ASSERT_FALSE(bad.Ok());
    EXPECT_NE(bad.ErrorMessage().find("junk.png"), std::string::npos);
    // No data at all and a path that does not exist both come back as failed results.
    EXPECT_FALSE(Texture::Decode(nullptr, 0, "empty").Ok());
    EXPECT_FALSE(Texture::Load("/nonexistent/picture.png").Ok());

    // A picture wider than the limit is refused from its header, before decoding.
    std::vector<unsigned char> wide(std::size_t(Texture::kMaxSize + 1) * 4, 128);
    // One row is enough to break the width limit, which keeps the buffer at (kMaxSize + 1) * 4
    // bytes.
    auto png = EncodePng(wide.data(), Texture::kMaxSize + 1, 1);
    auto big = Texture::Decode(png.data(), png.size(), "wide.png");
    ASSERT_FALSE(big.Ok());
    EXPECT_NE(big.ErrorMessage().find("larger than"), std::string::npos);
}

TEST(TextureTest, OnlyPngAndJpegPicturesWithinTheBudgetAreDecoded) {
    const unsigned char pixel[] = {1, 2, 3, 255};
    auto png = EncodePng(pixel, 1, 1);
    // A maximum of 65535 makes each sample two bytes, so the single RGB pixel takes the 6 bytes
    // that follow the header.
    std::string pnm16 = std::string("P6\n1 1\n65535\n") + std::string(6, '\xff');
    std::string tga(18, '\0');
    // TGA has no signature at its start, only header fields. Width and height are little-endian
    // pairs, here 0x1010 = 4112 each, with far fewer pixel bytes behind them than that size needs.
    tga[2] = 2, tga[12] = char(0x10), tga[13] = char(0x10), tga[14] = char(0x10), tga[15] = char(0x10),
    tga[16] = 32;
    tga += std::string(110, '\x7f');
    using namespace std::string_literals;
    // The s suffix keeps the embedded zero bytes; a plain literal turned into a string would end
    // at the first \x00, right after \xE0.
    std::string jpeg = "\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xFF\xD9"s;
    std::string gif = "GIF89a\x01\x00\x01\x00\x00\x00\x00;"s;
    std::vector<unsigned char> noise(64 * 64 * 4);
    // Scrambled values hardly compress, so most of the PNG is pixel data. Cutting the file in half
    // then leaves the header readable and fails in the decoding step, not in the header check.
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = (unsigned char)((i * 2654435761u) >> 11);
    auto whole = EncodePng(noise.data(), 64, 64);
    std::string cut(reinterpret_cast<const char*>(whole.data()), whole.size() / 2);  // the pixels cut off
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"16-bit PNM", pnm16, "not a PNG or JPEG picture"},
        {"TGA", tga, "not a PNG or JPEG picture"},
        {"JPEG header alone", jpeg, "cannot read JPEG"},
        {"GIF", gif, "not a PNG or JPEG picture"},
        {"signature only", std::string("\x89PNG\r\n\x1a\n", 8), "cannot read PNG"},
        {"cut short", cut, "cannot decode PNG"},
    };
    // Each case is named p.png whatever its bytes are, so the JPEG message shows that the format
    // is taken from the content and not from the extension.
    for (const Case& c : cases) {
        auto r =
            Texture::Decode(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size(), "p.png");
        ASSERT_FALSE(r) << c.what;
        // rfind limited to position 0 can match only at the start, so this checks that the message
        // begins with the name.
        EXPECT_EQ(r.ErrorMessage().rfind("p.png: ", 0), 0u) << c.what << ": " << r.ErrorMessage();
        EXPECT_NE(r.ErrorMessage().find(c.message), std::string::npos) << c.what << ": " << r.ErrorMessage();
    }

    // Either side over the limit is refused from the header; the limit itself decodes.
    std::vector<unsigned char> row(std::size_t(Texture::kMaxDecodedSize + 1) * 4, 200);
    // The same buffer serves as a column one pixel wide and, one pixel shorter, as the row that
    // just fits the limit.
    auto tall = EncodePng(row.data(), 1, Texture::kMaxDecodedSize + 1);
    EXPECT_FALSE(Texture::Decode(tall.data(), tall.size(), "tall.png"));
    auto edge = EncodePng(row.data(), Texture::kMaxDecodedSize, 1);
    EXPECT_TRUE(Texture::Decode(edge.data(), edge.size(), "edge.png"));

    // Decoded pictures count against the budget for as long as they live.
    std::size_t before = Texture::DecodedPixelsInUse();
    {
        // The picture is kMaxDecodedSize x 1, so it adds exactly kMaxDecodedSize pixels while held
        // is alive; leaving the block destroys it and gives them back.
        auto held = Texture::Decode(edge.data(), edge.size(), "edge.png");
        ASSERT_TRUE(held);
        EXPECT_EQ(Texture::DecodedPixelsInUse(), before + std::size_t(Texture::kMaxDecodedSize));
    }
    EXPECT_EQ(Texture::DecodedPixelsInUse(), before);
}

TEST(TextureTest, LoadReadsOnlyRegularFiles) {
    // The temporary directory exists, so the refusal has to come from the check of the file type
    // and not from a failed lookup.
    auto dir = Texture::Load(std::filesystem::temp_directory_path().string());
    ASSERT_FALSE(dir);
    EXPECT_NE(dir.ErrorMessage().find("is a directory, not a file"), std::string::npos) << dir.ErrorMessage();
}

}  // namespace
