// The names demo scene fills its table from the shipped lists and flag atlas.
#include <gtest/gtest.h>

#include "platform/assets/ContentLoader.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "standard/demo/NamesDemoPanel.h"
#include "standard/frame/IoGameManager.h"
#include "standard/frame/PlayerPrefsManager.h"
#include "tests/standard/frame/FrameFixture.h"

namespace {

using namespace platform;

class NamesDemoSceneTest : public limber::testing::FrameFixture {};

TEST_F(NamesDemoSceneTest, EveryRowGetsANameACountryAndItsFlag) {
    // The country is stored before the scene loads, so it is already set when the panel first runs
    // in Step().
    standard::PlayerPrefsManager::CountryName("Japan");
    auto loaded = ContentLoader::LoadScene(scene, "scenes/names-demo");
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    Step();
    auto* panel = scene.Find("Canvas")->GetComponent<standard::NamesDemoPanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->names.size(), 10u);
    for (size_t k = 0; k < panel->names.size(); ++k) {
        std::string country = panel->countries[k]->GetText();
        EXPECT_FALSE(panel->names[k]->GetText().empty()) << k;
        EXPECT_FALSE(country.empty()) << k;
        // Looking up the flag by the text the row shows ties the picture to the displayed country.
        // A country without a flag is allowed, but its flag node must then be inactive.
        auto flag = standard::IoGameManager::GetCountryFlag(country);
        EXPECT_EQ(panel->flags[k]->GetNode().ActiveSelf(), flag != nullptr) << country;
        // Compares sprite addresses, so the row has to show the very sprite the lookup returns.
        // Without a flag there is nothing to compare.
        if (flag) EXPECT_EQ(panel->flags[k]->GetSprite(), flag.get()) << country;
    }
}

}  // namespace
