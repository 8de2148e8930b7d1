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
    for (Case c : {Case{PrimitiveType::Box, vec3(-0.5f), vec3(0.5f)},
                   Case{PrimitiveType::Sphere, vec3(-0.5f), vec3(0.5f)},
                   Case{PrimitiveType::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                   Case{PrimitiveType::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                   Case{PrimitiveType::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}}}) {
        const Mesh& m = Mesh::Primitive(c.type);
        SCOPED_TRACE(int(c.type));
        ASSERT_EQ(m.positions.size(), m.normals.size());
        ASSERT_FALSE(m.indices.empty());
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
    auto png = EncodePng(file, 2, 2);
    auto tex = Texture::Decode(png.data(), png.size(), "quad.png");
    ASSERT_TRUE(tex.Ok()) << tex.ErrorMessage();
    EXPECT_EQ((*tex)->GetPixel(0, 1), Color32(255, 0, 0));  // top-left
    EXPECT_EQ((*tex)->GetPixel(0, 0), Color32(0, 0, 255));  // bottom-left
    EXPECT_EQ((*tex)->GetPixel(5, 5), Color32(0, 0, 0, 0));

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
    EXPECT_FALSE(Texture::Decode(nullptr, 0, "empty").Ok());
    EXPECT_FALSE(Texture::Load("/nonexistent/picture.png").Ok());

    // A picture wider than the limit is refused from its header, before decoding.
    std::vector<unsigned char> wide(std::size_t(Texture::kMaxSize + 1) * 4, 128);
    auto png = EncodePng(wide.data(), Texture::kMaxSize + 1, 1);
    auto big = Texture::Decode(png.data(), png.size(), "wide.png");
    ASSERT_FALSE(big.Ok());
    EXPECT_NE(big.ErrorMessage().find("larger than"), std::string::npos);
}

}  // namespace
