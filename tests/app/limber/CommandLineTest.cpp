/*
 * Tests how limber's command line is parsed and how a screenshot path is checked ahead of a run.
 * Accepted arguments are compared field by field, refused ones by a piece of the error text. The
 * tests share no state, and all but the last work purely on strings; that one builds a temporary
 * folder and removes it at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "app/limber/CommandLine.h"

using limber::CommandLine;

namespace {

// Taking a vector lets a test write its arguments as a braced list. The views do not own their
// text; the callers here pass string literals, which outlive the call.
platform::Result<CommandLine> Parse(std::vector<std::string_view> args) {
    return CommandLine::Parse(args);
}

TEST(CommandLineTest, ReadsEveryOptionInBothSpellings) {
    auto cl = Parse({"--scene", "a.json", "--headless", "--frames=60", "--screenshot", "out.png", "--window",
                     "1080x1920", "--data-dir=/tmp/d", "--publishing-domain", "http://127.0.0.1:8123/", "--fps",
                     "20"});
    ASSERT_TRUE(cl.Ok()) << cl.ErrorMessage();
    EXPECT_EQ(cl->scene, "a.json");
    EXPECT_TRUE(cl->headless);
    EXPECT_EQ(cl->frames, 60);
    EXPECT_EQ(cl->screenshot, "out.png");
    EXPECT_EQ(cl->windowWidth, 1080);
    EXPECT_EQ(cl->windowHeight, 1920);
    EXPECT_EQ(cl->dataDir, "/tmp/d");
    // The argument ended in a slash; the stored domain does not, so a path can be joined to it
    // with a slash of its own.
    EXPECT_EQ(cl->publishingDomain, "http://127.0.0.1:8123");

    auto edit = Parse({"--edit=stages/05-x.json", "--new", "--kind", "fly", "--headless", "--frames", "1"});
    ASSERT_TRUE(edit.Ok()) << edit.ErrorMessage();
    EXPECT_EQ(edit->edit, "stages/05-x.json");
    EXPECT_TRUE(edit->newStage);
    EXPECT_EQ(edit->kind, "fly");
    // Looks back at the first command line, cl, not at edit.
    EXPECT_EQ(cl->fps, 20);

    // An empty command line is valid. The frame count then stays unset, which is different from a
    // count of 0.
    auto defaults = Parse({});
    ASSERT_TRUE(defaults.Ok());
    EXPECT_FALSE(defaults->frames.has_value());
    EXPECT_EQ(defaults->windowWidth, 540);
    EXPECT_EQ(defaults->windowHeight, 960);
    EXPECT_EQ(defaults->fps, 60);
    EXPECT_TRUE(Parse({"--help"})->help);
    EXPECT_TRUE(Parse({"--headless", "--help"}).Ok());  // help needs nothing else
}

TEST(CommandLineTest, BadArgumentsAreRefusedWithTheReason) {
    struct Case {
        std::vector<std::string_view> args;
        // A fragment that has to occur somewhere in the error, so the wording around it may change
        // without breaking the case.
        std::string_view message;
    };
    // The numeric cases sit just outside the limits, such as 10000001 frames or 1001 fps. The
    // twenty-digit count is too big for a 64-bit integer, yet must be reported as out of range,
    // not as something other than a number. "12abc" shows that leading digits are not enough. The
    // later cases cover options that are wrong only in combination, such as --new without --kind.
    for (const Case& c : std::vector<Case>{
             {{"--frames"}, "--frames needs a value"},
             {{"--frames", "ten"}, "whole number"},
             {{"--frames", "-1"}, "whole number"},
             {{"--frames", "12abc"}, "whole number"},
             {{"--frames", "10000001"}, "from 0 to 10000000"},
             {{"--frames", "99999999999999999999"}, "from 0 to 10000000"},
             {{"--fps", "0"}, "from 1 to 1000"},
             {{"--fps", "1001"}, "from 1 to 1000"},
             {{"--fps", "2.5"}, "whole number of frames a second"},
             {{"--window", "540"}, "WIDTHxHEIGHT"},
             {{"--window", "0x960"}, "WIDTHxHEIGHT"},
             {{"--window", "99999x10"}, "WIDTHxHEIGHT"},
             {{"--window", "x"}, "WIDTHxHEIGHT"},
             {{"--msaa", "17"}, "--msaa needs a number of samples from 0 to 16 or \"auto\""},
             {{"--msaa", "on"}, "--msaa needs a number of samples"},
             {{"--scene="}, "--scene needs a file name"},
             {{"--headless"}, "--headless needs --frames"},
             {{"--headless=yes", "--frames", "1"}, "takes no value"},
             {{"--fullscreen"}, "unknown argument \"--fullscreen\""},
             {{"scene.json"}, "unknown argument"},
             {{"--publishing-domain", "ftp://x.example.com"}, "needs an http or https address"},
             {{"--publishing-domain", "http://"}, "needs an http or https address"},
             {{"--publishing-domain", "http://a b.example.com"}, "needs an http or https address"},
             {{"--edit", "s.json", "--new"}, "--new needs --kind"},
             {{"--edit", "s.json", "--kind", "check"}, "--kind goes with --new"},
             {{"--edit", "s.json", "--new", "--kind", "dance"}, "--kind needs check, kiss, stand or fly"},
             {{"--new", "--kind", "kiss"}, "go with --edit"},
             {{"--edit", "s.json", "--scene", "x.json"}, "not with --scene"},
         }) {
        auto cl = Parse(c.args);
        // Stops the whole test at the first case that is wrongly accepted, since there is then no
        // error text to search. The output names the case by its first argument, so each case
        // needs at least one.
        ASSERT_FALSE(cl.Ok()) << c.args[0];
        EXPECT_NE(cl.ErrorMessage().find(c.message), std::string::npos) << cl.ErrorMessage();
    }
}

TEST(CommandLineTest, MsaaIsASampleCountOrAutoAndUnsetUnlessGiven) {
    auto four = Parse({"--msaa", "4"});
    ASSERT_TRUE(four.Ok()) << four.ErrorMessage();
    EXPECT_TRUE(four->msaaGiven);
    EXPECT_EQ(four->msaa, 4);
    // Zero is a sample count in its own right and must not be read as "auto" or as unset.
    auto none = Parse({"--msaa=0"});
    ASSERT_TRUE(none.Ok());
    EXPECT_EQ(none->msaa, 0);
    auto automatic = Parse({"--msaa", "auto"});
    ASSERT_TRUE(automatic.Ok());
    // "auto" leaves the count empty, so msaaGiven is what shows that the option was there at all.
    EXPECT_TRUE(automatic->msaaGiven);
    EXPECT_FALSE(automatic->msaa.has_value());
    EXPECT_FALSE(Parse({})->msaaGiven);
}

// The upper bound is inclusive: 10000000 passes here, while one more is refused in the cases
// above.
TEST(CommandLineTest, FramesUpToTheBoundAreTaken) {
    auto cl = Parse({"--frames", "10000000"});
    ASSERT_TRUE(cl.Ok()) << cl.ErrorMessage();
    EXPECT_EQ(cl->frames, CommandLine::kMaxFrames);
}

TEST(CommandLineTest, AScreenshotPathIsCheckedBeforeTheRunAndTheErrorSaysWhy) {
    namespace fs = std::filesystem;
    fs::path folder = fs::temp_directory_path() / "limber-shot-check";
    // A run that stopped at a failed ASSERT skips the removal at the end, so leftovers are cleared
    // first; an old new.png would spoil the check that none was created.
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::path old = folder / "old.png";
    // The unnamed stream closes at the end of this statement, so the text is on disk before any
    // path is checked.
    std::ofstream(old) << "kept";
    // Two writable paths, one new and one existing, then a missing folder, a folder given as the
    // file, a file used as a folder, and a folder that exists but takes no new files. The last
    // message stops at the bracket, leaving the reason inside it open.
    struct Case {
        std::string path;
        std::string message;  // empty: writable
    } cases[] = {
        {(folder / "new.png").string(), ""},
        {old.string(), ""},
        {(folder / "missing" / "shot.png").string(),
         "the folder " + (folder / "missing").string() + " does not exist"},
        {folder.string(), "is a folder, not a file name"},
        {(old / "shot.png").string(), old.string() + " is not a folder"},
        {"/sys/limber-shot.png", "cannot be written ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        platform::Result<void> checked = CommandLine::CheckScreenshotPath(c.path);
        if (c.message.empty()) {
            EXPECT_TRUE(checked.Ok()) << checked.ErrorMessage();
            continue;
        }
        ASSERT_FALSE(checked.Ok());
        // rfind from position 0 can match only at the start, so this requires the error to begin
        // with the option and the path.
        EXPECT_EQ(checked.ErrorMessage().rfind("--screenshot " + c.path + ": ", 0), 0u)
            << checked.ErrorMessage();
        EXPECT_NE(checked.ErrorMessage().find(c.message), std::string::npos) << checked.ErrorMessage();
    }
    // The check leaves no file behind and an existing picture as it was.
    EXPECT_FALSE(fs::exists(folder / "new.png"));
    // Reads the old picture back in full: opening it in a truncating mode during the check would
    // have lost its text.
    std::ifstream in(old);
    std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(kept, "kept");
    fs::remove_all(folder);
}

}  // namespace
