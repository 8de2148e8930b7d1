#include <gtest/gtest.h>

#include "platform/assets/AssetDatabase.h"
#include "tools/limber-content/ContentCheck.h"

namespace {

using tools::ContentCheck;

TEST(ContentCheck, ReportsEachFailingFileAsFileNodePathMessage) {
    std::vector<std::string> errors = ContentCheck::Run({LIMBER_CHECK_FIXTURES});
    // Data/ texts and an atlas's list beside its image are not node files; the good file passes.
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "stages/Bad.json: Bad/Arm: unknown component type \"NoSuchType\"",
                          "stages/BadScene.json: Root: layer: unknown layer \"Nowhere\"",
                      }));
    EXPECT_TRUE(ContentCheck::Run({std::string(LIMBER_CHECK_FIXTURES) + "/stages/Good.json"}).empty());
    EXPECT_EQ(ContentCheck::Run({std::string(LIMBER_CHECK_FIXTURES) + "/nothing-here"}).size(), 1u);
    platform::AssetDatabase::SetRoot(LIMBER_CONTENT_DIR_FOR_RESET);
}

}  // namespace
