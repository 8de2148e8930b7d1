// A library opened on first use is mapped by the first call that needs it and not before, and one that
// cannot be had is named, with the loader's reason, by the call that needed it.
#include <gtest/gtest.h>

#include <string>

#include "platform/library/LazyLibrary.h"
#include "platform/render/JpegLibrary.h"
#include "platform/render/Texture.h"

namespace {

using platform::LazyLibrary;

TEST(LazyLibraryTest, ALibraryThatCannotBeLoadedIsNamedWithTheReason) {
    LazyLibrary missing("libLimberNoSuchLibrary.so.0");
    EXPECT_FALSE(missing.IsMapped());
    EXPECT_EQ(missing.Error(), "");
    platform::Result<void> opened = missing.Open();
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.ErrorMessage().rfind("libLimberNoSuchLibrary.so.0: cannot be loaded: ", 0), 0u)
        << opened.ErrorMessage();
    EXPECT_NE(opened.ErrorMessage().find("No such file"), std::string::npos) << opened.ErrorMessage();
    EXPECT_EQ(missing.Symbol("anything"), nullptr);
    EXPECT_EQ(missing.Error(), opened.ErrorMessage());
    EXPECT_FALSE(missing.Open());
}

TEST(LazyLibraryTest, TheFirstJpegMapsTheDecoderAndAMissingFunctionIsNamed) {
    LazyLibrary& jpeg = platform::JpegLibrary();
    ASSERT_FALSE(jpeg.IsMapped());
    std::string noise = "\xFF\xD8\xFF" + std::string(64, '\x33');
    auto decoded = platform::Texture::Decode(reinterpret_cast<const std::uint8_t*>(noise.data()),
                                             noise.size(), "noise.jpg");
    ASSERT_FALSE(decoded);
    EXPECT_NE(decoded.ErrorMessage().find("noise.jpg: cannot read JPEG"), std::string::npos)
        << decoded.ErrorMessage();
    EXPECT_TRUE(jpeg.IsMapped());
    EXPECT_EQ(jpeg.Symbol("tjNoSuchFunction"), nullptr);
    EXPECT_EQ(jpeg.Error(), "libturbojpeg.so.0: has no tjNoSuchFunction (too old a version)");
}

}  // namespace
