#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "game/editor/StageFigures.h"
#include "tools/limber-stage/StageTool.h"

namespace game {
namespace {

TEST(StageFiguresTest, ReadsTheShareOfEitherStageToolReport) {
    const std::pair<const char*, const char*> cases[] = {
        {"trial   1  cleared\n03-stand: 9 of 10 trials clear (0.90) at nudge 0.03\n", "0.90"},
        {"03-stand: 9 of 10 trials clear (0.90) at nudge 0.03; 4.2 trials a second\n", "0.90"},
        {"07-flower: 4 of 100 random poses clear (0.04); 3 redrawn, 0 never drawn clear of other grips\n",
         "0.04"},
        {"limber-stage: unknown command \"luck\" (limber-stage --help)\n", ""},
        {"no proof (0.5 s)", ""},
    };
    for (auto [report, share] : cases) EXPECT_EQ(StageFigures::ShareIn(report), share) << report;
}

// One small round on the first check point stage that ships: its starting pose must fail (a shipped
// stage's rule) and its proof's robustness is a share.
TEST(StageFiguresTest, ARoundMeasuresTheStartingPoseAndTheProofInTheBackground) {
    limber::StageTool tool(LIMBER_BINARY, LIMBER_CONTENT_DIR, "/dev/null");
    std::optional<limber::StageEntry> stage;
    for (const limber::StageEntry& s : tool.Stages())
        if (tool.Kind(s) == "check points") {
            stage = s;
            break;
        }
    ASSERT_TRUE(stage);
    StageFigures::Options options;
    options.limber = LIMBER_BINARY;
    options.stageTool = LIMBER_STAGE_BINARY;
    options.stageName = stage->name;
    options.stageNumber = stage->number;
    options.robustnessTrials = 1;
    options.luckTrials = 1;
    StageFigures figures(options);
    // The body grip where a fresh stage puts it: pressed in place, it changes nothing.
    figures.SetBodyStart(0, 0.98f);
    figures.Refresh();
    EXPECT_NE(figures.Text().find("\xe2\x80\xa6"), std::string::npos);  // measuring, and the caller goes on
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (figures.Text().find("\xe2\x80\xa6") != std::string::npos &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::string text = figures.Text();
    EXPECT_EQ(text.rfind("start: fails \xc2\xb7 robustness ", 0), 0u) << text;
    EXPECT_TRUE(text.find("robustness 1.00") != std::string::npos ||
                text.find("robustness 0.00") != std::string::npos)
        << text;
}

}  // namespace
}  // namespace game
