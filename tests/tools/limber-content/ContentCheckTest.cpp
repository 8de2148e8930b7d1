#include <gtest/gtest.h>

#include "platform/assets/AssetDatabase.h"
#include "tools/limber-content/ContentCheck.h"

namespace {

using tools::ContentCheck;

TEST(ContentCheck, ReportsEachFailingFileAsFileNodePathMessage) {
    std::vector<std::string> errors = ContentCheck::Run({LIMBER_CHECK_FIXTURES});
    // Data/ texts and an atlas's list beside its image are not node files; the good file and the good
    // atlas pass. Pictures and fonts no file names are loaded too.
    const char* expected[] = {
        "stages/Folder.json: (file): a folder, where a content file of that name is expected",
        "fonts/Broken.ttf: not a TrueType font",
        "stages/Bad.json: Bad/Arm: unknown component type \"NoSuchType\"",
        "stages/BadScene.json: Root: layer: unknown layer \"Nowhere\"",
        // The game reads a stage list's templates when each is first played; a check reads them now.
        "stages/StageList.json: List: World.stagePrefabs[0]: template \"stages/Gone\": missing template",
        // The game decodes a picture when first drawn; a check decodes it now.
        "ui/Cut.png: cannot decode PNG",
        "ui/Loose.png: not a PNG picture",
        "ui/Spill.json: sprites[0]: sprite \"out\" does not lie inside the picture",
        // Videos are opened and their first frame decoded.
        "video/Broken.mp4: (file): cannot open",
    };
    ASSERT_EQ(errors.size(), std::size(expected)) << ::testing::PrintToString(errors);
    for (std::size_t i = 0; i < errors.size(); ++i)
        EXPECT_EQ(errors[i].rfind(expected[i], 0), 0u) << errors[i];
    EXPECT_TRUE(ContentCheck::Run({std::string(LIMBER_CHECK_FIXTURES) + "/stages/Good.json"}).empty());
    EXPECT_EQ(ContentCheck::Run({std::string(LIMBER_CHECK_FIXTURES) + "/nothing-here"}).size(), 1u);
    platform::AssetDatabase::SetRoot(LIMBER_CONTENT_DIR_FOR_RESET);
}

}  // namespace
