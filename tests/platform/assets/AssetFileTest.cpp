// Every asset file goes through one checked read: a regular file, under the size cap, inside the content
// folder once symlinks are resolved.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/assets/AssetDatabase.h"
#include "platform/core/CheckedFile.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

class AssetFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        original = AssetDatabase::Root();
        base = fs::temp_directory_path() / ("limber-asset-files-" + std::to_string(::getpid()));
        root = base / "content";
        fs::create_directories(root / "ui/x.png");  // a directory where a picture should be
        fs::create_directories(root / "Data");
        std::ofstream(root / "Data/words.txt") << "inside";
        std::ofstream(base / "secret.txt") << "outside";
        fs::create_symlink(base / "secret.txt", root / "Data/out.txt");
        fs::create_symlink("words.txt", root / "Data/alias.txt");
        fs::create_directory_symlink(base, root / "Data/up");
        ::mkfifo((root / "Data/pipe.txt").c_str(), 0600);
        // Sparse: one byte past the cap costs no disk.
        fs::path big = root / "Data/big.txt";
        std::ofstream(big).put('x');
        fs::resize_file(big, AssetDatabase::kMaxFileBytes + 1);
        AssetDatabase::SetRoot(root);
    }
    void TearDown() override {
        AssetDatabase::SetRoot(original);
        fs::remove_all(base);
    }

    fs::path original, base, root;
};

TEST_F(AssetFileTest, OnlyRegularFilesInsideTheContentFolderAreRead) {
    struct Case {
        const char* path;
        const char* error;  // null: read, giving "inside"
    } cases[] = {
        {"Data/words.txt", nullptr},
        {"Data/alias.txt", nullptr},  // a link that stays inside is fine
        {"ui/x.png", "ui/x.png: is a directory, not a file"},
        {"Data/out.txt", "Data/out.txt: leads outside the content folder"},
        {"Data/up/secret.txt", "Data/up/secret.txt: leads outside the content folder"},
        {"../secret.txt", "../secret.txt: leads outside the content folder"},
        {"Data/../../secret.txt", "Data/../../secret.txt: leads outside the content folder"},
        {"Data/..", "Data/..: leads outside the content folder"},  // the folder itself is no file
        {"Data/../Data/words.txt", nullptr},
        {"Data/up/content/Data/words.txt", nullptr},  // out through a link and back in
        {"Data/words.txt/x", "Data/words.txt/x: no such file"},
        {"Data/pipe.txt", "Data/pipe.txt: is a pipe, not a file"},
        {"Data/big.txt", "Data/big.txt: file is larger than 16777216 bytes"},
        {"Data/none.txt", "Data/none.txt: no such file"},
    };
    for (const Case& c : cases) {
        Result<std::string> read = AssetDatabase::ReadFile(c.path);
        if (!c.error) {
            ASSERT_TRUE(read) << c.path << ": " << read.ErrorMessage();
            EXPECT_EQ(read.Value(), "inside");
        } else {
            ASSERT_FALSE(read) << c.path;
            EXPECT_EQ(read.ErrorMessage(), c.error);
        }
    }
    EXPECT_FALSE(AssetDatabase::ReadFile((base / "secret.txt").string()));
    // Texts, the database's own asset kind, take the same path.
    EXPECT_EQ(AssetDatabase::LoadText("Data/words").Value(), "inside");
    EXPECT_FALSE(AssetDatabase::LoadText("Data/out"));
    EXPECT_FALSE(AssetDatabase::ReadAsset("Data/up/secret", ".txt"));
}

TEST_F(AssetFileTest, FilesOutsideContentAreCheckedButNotConfined) {
    fs::path secret = base / "secret.txt";
    EXPECT_EQ(CheckedFile::Read(secret, 7).Value(), "outside");
    EXPECT_EQ(CheckedFile::Read(secret, 6).ErrorMessage(), secret.string() + ": file is larger than 6 bytes");
    EXPECT_EQ(CheckedFile::Read(root / "ui/x.png", 100, "x.png").ErrorMessage(),
              "x.png: is a directory, not a file");
    EXPECT_FALSE(CheckedFile::Read(root / "Data/pipe.txt", 100));  // refused, never waited on
    // A mapping passes the same checks and shows the same bytes.
    Result<MappedFile> mapped = CheckedFile::Map(secret, 7);
    ASSERT_TRUE(mapped) << mapped.ErrorMessage();
    EXPECT_EQ(mapped.Value().Bytes(), "outside");
    MappedFile moved = std::move(mapped.Value());
    EXPECT_EQ(moved.Bytes(), "outside");
    EXPECT_TRUE(mapped.Value().Bytes().empty());
    EXPECT_EQ(CheckedFile::Map(secret, 6).ErrorMessage(), secret.string() + ": file is larger than 6 bytes");
    EXPECT_EQ(CheckedFile::Map(root / "ui/x.png", 100, "x.png").ErrorMessage(),
              "x.png: is a directory, not a file");
    EXPECT_FALSE(CheckedFile::Map(root / "Data/pipe.txt", 100));
    std::ofstream(base / "empty.txt").flush();
    ASSERT_TRUE(CheckedFile::Map(base / "empty.txt", 100));
    EXPECT_TRUE(CheckedFile::Map(base / "empty.txt", 100).Value().Bytes().empty());
    EXPECT_FALSE(CheckedFile::IsInside(root, root));
    EXPECT_TRUE(CheckedFile::IsInside(root, root / "Data/alias.txt"));
}

}  // namespace
