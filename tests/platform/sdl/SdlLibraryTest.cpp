// SDL is mapped only when something asks for it: a headless run of a scene with bodies, meshes and a
// camera leaves it out, and the first SDL call (a hint, the sound device) brings it in.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ContentLoader.h"
#include "platform/audio/AudioDevice.h"
#include "platform/sdl/SdlLibrary.h"
#include "tests/support/EngineFixture.h"

using platform::SdlLibrary;

namespace {

class SdlLibraryTest : public limber::testing::EngineFixture {};

TEST_F(SdlLibraryTest, HeadlessRunOfTheSandboxLeavesSdlUnmapped) {
    std::filesystem::path path = platform::AssetDatabase::Root() / "scenes" / "sandbox.json";
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    auto roots = platform::ContentLoader::LoadRoots(path.string(), text.str(), scene);
    ASSERT_TRUE(roots) << roots.ErrorMessage();
    Step(3);
    EXPECT_FALSE(SdlLibrary::IsOpen(SdlLibrary::Part::Core));
    EXPECT_FALSE(SdlLibrary::IsOpen(SdlLibrary::Part::Mixer));
    EXPECT_EQ(SdlLibrary::OpenError(), "");
}

TEST(SdlLibrary, FirstCallOpensTheLibraryAndReachesIt) {
    ASSERT_FALSE(SdlLibrary::IsOpen(SdlLibrary::Part::Core));
    EXPECT_EQ(SDL_SetHint("LIMBER_TEST_HINT", "1"), SDL_TRUE);
    EXPECT_TRUE(SdlLibrary::IsOpen(SdlLibrary::Part::Core));
    EXPECT_STREQ(SDL_GetHint("LIMBER_TEST_HINT"), "1");
}

TEST(SdlLibrary, SoundOpensTheMixerOnFirstUse) {
    ASSERT_FALSE(SdlLibrary::IsOpen(SdlLibrary::Part::Mixer));
    // Heard or silent (no device in CI), asking opens the mixer library.
    (void)platform::AudioDevice::IsSilent();
    EXPECT_TRUE(SdlLibrary::IsOpen(SdlLibrary::Part::Mixer));
    platform::AudioDevice::Close();
}

TEST(SdlLibrary, UnknownSymbolIsNullAndNamed) {
    EXPECT_EQ(SdlLibrary::Symbol(SdlLibrary::Part::Core, "SDL_NoSuchFunction"), nullptr);
    EXPECT_NE(SdlLibrary::OpenError().find("libSDL2-2.0.so.0: has no SDL_NoSuchFunction"), std::string::npos);
}

}  // namespace
