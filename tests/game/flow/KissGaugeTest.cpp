/*
 * Checks how a progress value becomes a label, a bar fill and a switch to the clear effect. The
 * text conversion is tested on its own without a scene; the fixture then wires a gauge by hand and
 * follows it through SetProgress and back through Init.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/flow/KissGauge.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineFixture.h"

namespace game {
namespace {

using namespace platform;

TEST(KissGaugeText, IsTheTruncatedPercentage) {
    // Truncation goes towards zero: 0.125 gives 12.5 and so "12", and -0.004 gives -0.4 and so "0"
    // without a sign. Products beyond the int range stop at its ends and NaN gives 0, because
    // converting such floats to int directly is undefined in C++.
    struct Case {
        float progress;
        const char* text;
    } cases[] = {
        {0, "0"},
        {0.125f, "12"},
        {0.999f, "99"},
        {1, "100"},
        {-0.25f, "-25"},
        {-0.004f, "0"},
        {0.0099f, "0"},
        {0.57f, "57"} /* the float product rounds up to 57 */,
        {1.5f, "150"},
        {-1, "-100"},
        {1e30f, "2147483647"},
        {-1e30f, "-2147483648"},
        {std::numeric_limits<float>::quiet_NaN(), "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(KissGauge::PercentText(c.progress), c.text) << c.progress;
}

class KissGaugeTest : public limber::testing::EngineFixture {
protected:
    void SetUp() override {
        Node& root = scene.CreateNode("Screen");
        Node& gaugeNode = scene.CreateNode("Gauge", &root);
        bar = &scene.CreateNode("Bar", &gaugeNode).AddComponent<Image>();
        bar->SetType(ImageType::Filled);
        label = &scene.CreateNode("Label", &gaugeNode).AddComponent<Text>();
        // A sibling of the gauge and not its child: a full gauge deactivates its own node, which
        // would hide an effect placed below it.
        effect = &scene.CreateNode("ClearEffect", &root);
        gauge = &gaugeNode.AddComponent<KissGauge>();
        gauge->gauge = bar;
        gauge->text = label;
        gauge->clearEffect = effect;
        gauge->Init();
    }
    KissGauge* gauge = nullptr;
    Image* bar = nullptr;
    Text* label = nullptr;
    Node* effect = nullptr;
};

TEST_F(KissGaugeTest, OnlyAnExactOneShowsTheClearEffect) {
    EXPECT_FALSE(effect->ActiveSelf());
    EXPECT_EQ(label->GetText(), "0");
    gauge->SetProgress(-0.25f);
    // The bar stops at 0 while the label keeps the negative value.
    EXPECT_EQ(bar->FillAmount(), 0.0f);
    EXPECT_EQ(label->GetText(), "-25");
    // A comparison with a tolerance would take this value for 1 and show the effect too early.
    gauge->SetProgress(0.99999994f);  // the float just below 1
    EXPECT_TRUE(gauge->GetNode().ActiveSelf());
    EXPECT_FALSE(effect->ActiveSelf());
    gauge->SetProgress(1);
    EXPECT_EQ(label->GetText(), "100");
    EXPECT_EQ(bar->FillAmount(), 1.0f);
    EXPECT_FALSE(gauge->GetNode().ActiveSelf());
    EXPECT_TRUE(effect->ActiveSelf());
    // Init is called while the gauge's node is inactive and must still reset the bar, the label
    // and the effect.
    gauge->Init();
    EXPECT_EQ(bar->FillAmount(), 0.0f);
    EXPECT_EQ(label->GetText(), "0");
    EXPECT_FALSE(effect->ActiveSelf());
}

}  // namespace
}  // namespace game
