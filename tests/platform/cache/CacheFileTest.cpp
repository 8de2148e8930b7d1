#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/cache/CacheFile.h"
#include "tests/support/TempFolder.h"

namespace {

using platform::CacheFile;
namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Only the file itself: no temporary file beside it.
std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

bool IsSafe(const std::string& name) {
    if (name.empty() || name.size() > CacheFile::kMaxNameLength || name[0] == '.') return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '.' && c != '-' && c != '_') return false;
    return true;
}

TEST(CacheFileTest, PlainNamesAreTheAddressesLastSegment) {
    EXPECT_EQ(CacheFile::SafeName("https://example.org/media/clip01.mp4"), "clip01.mp4");
    EXPECT_EQ(CacheFile::SafeName("clip01.mp4"), "clip01.mp4");
    EXPECT_EQ(CacheFile::SafeName("http://h/a/b/list_2-x.txt"), "list_2-x.txt");
    // The folders are dropped whatever they hold.
    EXPECT_EQ(CacheFile::SafeName("http://h/../../etc/passwd"), "passwd");
}

// Hostile or odd addresses: every name is safe, a changed one carries the address's tag before its
// extension, and no two of them share a name.
TEST(CacheFileTest, HostileAddressesGiveSafeDistinctNames) {
    struct Case {
        std::string url;
        std::string prefix;  // the name before the tag
        std::string extension;
    };
    const Case cases[] = {
        {"http://h/a/..", "file-", ""},
        {"http://h/a/.", "file-", ""},
        {"..", "file-", ""},
        {"http://h/a/", "file-", ""},
        {"", "file-", ""},
        {"http://h/list.txt?v=2", "list-", ".txt"},
        {"http://h/list.txt?v=3", "list-", ".txt"},
        {"http://h/list.txt#top", "list-", ".txt"},
        {"http://h/.bashrc", "bashrc-", ""},
        {"http://h/...mp4", "mp4-", ""},
        {"http://h/a b%20c.png", "a_b_20c-", ".png"},
        {"http://h/ctl\x01\n\t.mp4", "ctl___-", ".mp4"},
        {"http://h/back\\slash.jpg", "back_slash-", ".jpg"},
        {"http://h/\xc3\xa9t\xc3\xa9.png", "__t__-", ".png"},
        {std::string("http://h/nul\0byte.txt", 21), "nul_byte-", ".txt"},
        {"http://h/" + std::string(300, 'a') + ".mp4", std::string(100 - 4 - 9, 'a') + "-", ".mp4"},
        {"http://h/" + std::string(300, 'b'), std::string(100 - 9, 'b') + "-", ""},
    };
    std::set<std::string> seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::string name = CacheFile::SafeName(c.url);
        EXPECT_TRUE(IsSafe(name)) << name;
        EXPECT_NE(name, "..");
        ASSERT_GE(name.size(), c.prefix.size() + 8 + c.extension.size()) << name;
        EXPECT_EQ(name.substr(0, c.prefix.size()), c.prefix) << name;
        EXPECT_EQ(name.substr(name.size() - c.extension.size()), c.extension) << name;
        EXPECT_TRUE(seen.insert(name).second) << name << " given twice";
    }
    // The tag depends on the address alone: the same address always gets the same name.
    EXPECT_EQ(CacheFile::SafeName("http://h/list.txt?v=2"), CacheFile::SafeName("http://h/list.txt?v=2"));
}

TEST(CacheFileTest, WriteReplacesTheFileAndLeavesNothingElse) {
    limber::testing::TempFolder folder("cache");
    std::string path = folder / "list.txt";
    ASSERT_TRUE(CacheFile::WriteAtomic(path, "first"));
    ASSERT_TRUE(CacheFile::WriteAtomic(path, "second, longer"));
    EXPECT_EQ(ReadAll(path), "second, longer");
    EXPECT_EQ(Names(folder.Path()), std::set<std::string>{"list.txt"});
    ASSERT_TRUE(CacheFile::Read(path, 100));
    EXPECT_EQ(CacheFile::Read(path, 100).Value(), "second, longer");
    EXPECT_FALSE(CacheFile::Read(path, 5));  // larger than allowed
    EXPECT_TRUE(CacheFile::Exists(path));
    EXPECT_FALSE(CacheFile::Exists(folder / "absent"));
    EXPECT_FALSE(CacheFile::Exists(folder.Path().string()));  // a folder is not a cache file
}

TEST(CacheFileTest, AWriteIntoAMissingFolderFailsCleanly) {
    limber::testing::TempFolder folder("cache");
    platform::Result<void> written = CacheFile::WriteAtomic(folder / "no/such/list.txt", "x");
    EXPECT_FALSE(written);
    EXPECT_NE(written.ErrorMessage().find("list.txt"), std::string::npos);
    EXPECT_TRUE(Names(folder.Path()).empty());
}

// A write cut off part way (here by a file size limit, as a full disk would) leaves the old file whole
// and no temporary file behind.
TEST(CacheFileTest, AnInterruptedWriteLeavesTheOldFileWhole) {
    limber::testing::TempFolder folder("cache");
    std::string path = folder / "clip.mp4";
    ASSERT_TRUE(CacheFile::WriteAtomic(path, "old video"));

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    platform::Result<void> written = CacheFile::WriteAtomic(path, std::string(64 * 1024, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadAll(path), "old video");
    EXPECT_EQ(Names(folder.Path()), std::set<std::string>{"clip.mp4"});
}

TEST(CacheFileTest, CreateFolderForMakesMissingParentsOnly) {
    limber::testing::TempFolder folder("cache");
    std::string path = folder / "ads/videos/clip.mp4";
    ASSERT_TRUE(CacheFile::CreateFolderFor(path));
    EXPECT_TRUE(fs::is_directory(folder.Path() / "ads/videos"));
    EXPECT_FALSE(fs::exists(path));
    ASSERT_TRUE(CacheFile::WriteAtomic(path, "v"));
    ASSERT_TRUE(CacheFile::CreateFolderFor(path));  // an existing folder is left alone
    EXPECT_EQ(ReadAll(path), "v");
    EXPECT_TRUE(CacheFile::CreateFolderFor("plain-name.txt"));
    // A file where the folder should be is an error, not a crash.
    ASSERT_TRUE(CacheFile::WriteAtomic(folder / "blocker", "x"));
    EXPECT_FALSE(CacheFile::CreateFolderFor(folder / "blocker/inner/file"));
}

}  // namespace
