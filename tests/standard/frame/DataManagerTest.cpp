// The data manager's helpers: names from addresses, folders, the date stamp, the picture header check,
// enum names, colours and the packaged texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/assets/AssetDatabase.h"
#include "platform/core/Log.h"
#include "standard/frame/DataManager.h"
#include "standard/frame/SoundType.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

namespace {

using standard::DataManager;
using standard::DateTime;

TEST(DataManagerTest, FileNamesFromAddressesAreTheirSafeLastSegment) {
    EXPECT_EQ(DataManager::GetFileNameFromUrl("https://maker.example/media/clip01.mp4"), "clip01.mp4");
    EXPECT_EQ(DataManager::GetFileNameFromUrl("clip01.mp4"), "clip01.mp4");
    // What would leave the folder or carry a query is made safe.
    std::string up = DataManager::GetFileNameFromUrl("http://h/videos/..");
    // Neither a separator nor the bare parent folder name may remain, because the result is meant
    // to be used as a file name inside a folder.
    EXPECT_EQ(up.find('/'), std::string::npos);
    EXPECT_NE(up, "..");
    std::string query = DataManager::GetFileNameFromUrl("http://h/list.txt?v=2");
    // rfind with position 0 only matches at the very start, so this is a prefix test. The name
    // keeps "list" and ".txt" but is not plain "list.txt", which keeps the address with a query
    // apart from the one without.
    EXPECT_EQ(query.rfind("list-", 0), 0u) << query;
    EXPECT_NE(query.find(".txt"), std::string::npos);
}

TEST(DataManagerTest, FindAndCreateFolderMakesTheFilesFolderOnly) {
    limber::testing::TempFolder root("data");
    std::string path = root / "cache/ads/list.txt";
    // Neither "cache" nor "cache/ads" exists yet, so the call has to make the whole chain of
    // parents. The last segment is taken as the file and is not created.
    EXPECT_TRUE(DataManager::FindAndCreateFolder(path));
    EXPECT_TRUE(std::filesystem::is_directory(root.Path() / "cache/ads"));
    EXPECT_FALSE(std::filesystem::exists(path));
    std::ofstream(root / "cache/ads/kept.txt") << "kept";
    // A folder that already exists counts as success, and its contents stay untouched.
    EXPECT_TRUE(DataManager::FindAndCreateFolder(path));
    EXPECT_TRUE(std::filesystem::exists(root.Path() / "cache/ads/kept.txt"));
}

TEST(DataManagerTest, DateStampsParseExactlyOrFailVisibly) {
    struct Case {
        std::string text;
        DateTime expected;
    };
    // A stamp is yy.mm.dd with an optional .hh, and it ends at a tab or a line end, so the rest of
    // a longer text is ignored. Two-digit years turn over between 29 and 30: 29 gives 2029, 30
    // gives 1930. Without an hour the time is midnight.
    const Case good[] = {
        {"21.12.01\tmore\tfields\nnext line", {2021, 12, 1, 0, 0, 0}},
        {"21.03.15", {2021, 3, 15, 0, 0, 0}},
        {"21.03.15.09", {2021, 3, 15, 9, 0, 0}},
        {"21.03.15.09\r\nsecond", {2021, 3, 15, 9, 0, 0}},
        {"29.12.31", {2029, 12, 31, 0, 0, 0}},
        {"30.01.01", {1930, 1, 1, 0, 0, 0}},
        {"00.02.29", {2000, 2, 29, 0, 0, 0}},
    };
    for (const Case& c : good) {
        SCOPED_TRACE(c.text);
        platform::Result<DateTime> stamp = DataManager::GetDateTime(c.text);
        ASSERT_TRUE(stamp) << stamp.ErrorMessage();
        EXPECT_EQ(stamp.Value(), c.expected);
    }
    // The rejected texts cover wrong separators, fields without exactly two digits, days, months
    // and hours out of range, a field too many, and a trailing dot. Leading white space is not
    // skipped, so a stamp on the second line is not found either.
    const char* bad[] = {"",          "21-03-15",    "21.3.15",    "2021.03.15",     "21.02.30",
                         "21.13.01",  "21.03.15.24", "21.03.15.9", "21.03.15.09.30", "ab.cd.ef",
                         "21.03.15.", " 21.03.15",   "\n21.03.15"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        platform::Result<DateTime> stamp = DataManager::GetDateTime(text);
        ASSERT_FALSE(stamp);
        // The error must name the problem, so a caller can tell a malformed stamp from a valid
        // early date.
        EXPECT_NE(stamp.ErrorMessage().find("is not a date stamp"), std::string::npos)
            << stamp.ErrorMessage();
    }
}

TEST(DataManagerTest, OnlyPngAndJfifHeadersPassThePictureCheck) {
    using Bytes = std::vector<std::uint8_t>;
    struct Case {
        Bytes data;
        bool accepted;
    };
    // A header has to be complete to pass, while bytes after it do not matter. Being a JPEG is not
    // enough: the Exif variant is refused although it starts with the same three bytes as the
    // accepted one.
    const Case cases[] = {
        {{137, 80, 78, 71, 13, 10, 26, 10}, true},
        {{137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13}, true},
        {{255, 216, 255, 224, 0, 16, 74, 70, 73, 70}, true},
        {{255, 216, 255, 224, 0, 16, 74, 70, 73, 70, 0, 1}, true},
        {{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, false},
        {{137, 80, 78, 71, 13, 10, 26}, false},                   // shorter than the signature
        {{255, 216, 255, 224, 0, 16, 74, 70, 73}, false},         // shorter than the JFIF header
        {{255, 216, 255, 225, 0, 16, 69, 120, 105, 102}, false},  // a JPEG with an Exif header
        {{}, false},
    };
    for (const Case& c : cases) {
        // A new capture for each case starts the count at zero, so a refusal must log exactly one
        // line and an accepted header none.
        platform::LogCapture log;
        EXPECT_EQ(DataManager::CheckPngFile(c.data), c.accepted);
        EXPECT_EQ(log.Count("Texture cannot be loaded"), c.accepted ? 0 : 1);
    }
}

TEST(DataManagerTest, EnumsAreFoundByTrimmedCaseFreeNames) {
    using standard::SoundType;
    EXPECT_EQ(DataManager::GetEnumFromString<SoundType>(" Button "), SoundType::Button);
    EXPECT_EQ(DataManager::GetEnumFromString<SoundType>("wALL\n"), SoundType::Wall);
    // The whole name has to match: "Buttons" does not pass for Button. An unknown or empty name
    // gives TickTock instead of an error, so a caller cannot tell a misspelling from a real
    // TickTock.
    EXPECT_EQ(DataManager::GetEnumFromString<SoundType>("Buttons"), SoundType::TickTock);
    EXPECT_EQ(DataManager::GetEnumFromString<SoundType>(""), SoundType::TickTock);
}

TEST(DataManagerTest, ColourValuesScaleAndAlphaBecomesOne) {
    platform::Color c(0.8f, 0.4f, 0.2f, 0.3f);
    // The ratio is the share taken away, not the share kept: 0 leaves the colour as it is and 1
    // makes it black. The source alpha of 0.3 is replaced by 1 in both cases.
    EXPECT_EQ(DataManager::ReduceColorValueByRatio(c, 0), platform::Color(0.8f, 0.4f, 0.2f, 1));
    EXPECT_EQ(DataManager::ReduceColorValueByRatio(c, 1), platform::Color(0, 0, 0, 1));
    EXPECT_EQ(DataManager::ConvertColorValueInHalf(c), platform::Color(0.4f, 0.2f, 0.1f, 1));
    platform::Color quarter = DataManager::ReduceColorValueByRatio(c, 0.25f);
    // A quarter is removed: 0.8 * (1 - 0.25) = 0.6, and green 0.4 becomes 0.3.
    EXPECT_FLOAT_EQ(quarter.r, 0.6f);
    EXPECT_FLOAT_EQ(quarter.g, 0.3f);
    EXPECT_FLOAT_EQ(quarter.a, 1);
}

TEST(DataManagerTest, PackagedTextsAreReadOrLoggedAsMissingOrEmpty) {
    limber::testing::TempFolder content("data-content");
    std::filesystem::create_directories(content.Path() / "Data");
    std::ofstream(content / "Data/names.txt") << "Ada\nBo\n";
    // Opening the stream and closing it at once leaves an empty file, the case that is logged
    // differently from a missing one.
    std::ofstream(content / "Data/blank.txt");
    // The asset root is shared by the whole process, so it is kept here and put back after the
    // reads, before later tests need the real content.
    std::filesystem::path saved = platform::AssetDatabase::Root();
    platform::AssetDatabase::SetRoot(content.Path());
    platform::LogCapture log;
    EXPECT_EQ(DataManager::GetStringFromLocalText("names"), "Ada\nBo\n");
    EXPECT_EQ(DataManager::GetStringFromLocalText("absent"), "");
    EXPECT_EQ(DataManager::GetStringFromLocalText("blank"), "");
    // A path that climbs out of the Data folder is reported like a missing file.
    EXPECT_EQ(DataManager::GetStringFromLocalText("../outside"), "");
    platform::AssetDatabase::SetRoot(saved);
    // The messages mean "no file" and "no content". They come in call order, and the successful
    // read adds no line.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"absent : 파일 없음.", "blank : 내용 없음.",
                                                     "../outside : 파일 없음."}));
    // The English name lists are never filled here.
    EXPECT_FALSE(DataManager::EnglishNamesMake().has_value());
    EXPECT_FALSE(DataManager::EnglishNamesGenerated().has_value());
}

class DataManagerInstanceTest : public limber::testing::EngineFixture {};

TEST_F(DataManagerInstanceTest, TheFirstManagerIsTheInstanceAndASecondStandsDown) {
    auto& first = scene.CreateNode("A").AddComponent<DataManager>();
    auto& secondNode = scene.CreateNode("B");
    secondNode.AddComponent<DataManager>();
    EXPECT_EQ(DataManager::Instance, &first);
    // The whole node is switched off, not just the component, so other components on it stop as
    // well.
    EXPECT_FALSE(secondNode.ActiveSelf());
    scene.DestroyImmediate(first.GetNode());
    // Destroying the instance clears the pointer, and the manager that stood down does not take
    // its place.
    EXPECT_EQ(DataManager::Instance, nullptr);
}

}  // namespace
