/*
 * Checks the components that adapt interface elements to the screen's aspect ratio, and two layout
 * helpers: a row of indicator dots and a grid with shifted columns. The ratio tests write the
 * static DeviceManager::ScreenRatio, fill in a component on an inactive node and then activate it,
 * because activation is when the values are applied. Ratio and settings therefore have to be in
 * place first. The grid test instead steps a frame and reads the cells' positions.
 */
#include <gtest/gtest.h>

#include "platform/scene/Node.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "standard/frame/DeviceManager.h"
#include "standard/ui/GridCellPositioner.h"
#include "standard/ui/ListIndicator.h"
#include "standard/ui/RectTransformByResolution.h"
#include "standard/ui/ResolutionResolver.h"
#include "tests/support/EngineFixture.h"

namespace standard {
namespace {

using namespace platform;

class ResolutionTest : public limber::testing::EngineFixture {
protected:
    // The ratio is static and would leak into the next test. At 0 no screen class matches, so
    // nothing is applied.
    void TearDown() override { DeviceManager::ScreenRatio = 0; }

    // An element at anchored position (50, 40), 100 x 80, centred in a 1000 x 2000 parent.
    Node& MakeElement() {
        Node& parent = scene.CreateNode("Canvas");
        parent.AddComponent<RectTransform>().SetSizeDelta({1000, 2000});
        Node& node = scene.CreateNode("Element", &parent);
        auto& rect = node.AddComponent<RectTransform>();
        rect.SetSizeDelta({100, 80});
        rect.SetAnchoredPosition({50, 40});
        return node;
    }
};

TEST_F(ResolutionTest, ResolverAppliesOnlyTheNonZeroValuesOfTheDevicesRecord) {
    // 16:9 is about 1.78, which selects the standard record.
    DeviceManager::ScreenRatio = 16.0f / 9.0f;
    Node& node = MakeElement();
    node.SetActive(false);
    auto& resolver = node.AddComponent<ResolutionResolver>();
    resolver.standard.Pos = {0, 120};
    resolver.standard.Scale = 0.8f;
    resolver.standard.OffsetHorizontal = {20, 30};
    // A decoy: a scale of 3 would show that the wrong record was picked.
    resolver.galaxy.Scale = 3;
    node.SetActive(true);

    auto& rect = *node.GetComponent<RectTransform>();
    ASSERT_TRUE(resolver.CurResolutionInfo().has_value());
    EXPECT_EQ(node.LocalScale(), vec3(0.8f));
    // The insets are measured inwards from each side, so the left 20 stays positive and the right
    // 30 becomes an offset of -30.
    EXPECT_EQ(rect.OffsetMin().x, 20);
    EXPECT_EQ(rect.OffsetMax().x, -30);
    EXPECT_EQ(rect.AnchoredPosition().y, 120) << "y set, x left to the insets";

    // Once only: a second Init changes nothing.
    node.SetLocalScale(vec3(1));
    // The scale was just put back to 1, so a second application would show as 0.8.
    resolver.Init();
    EXPECT_EQ(node.LocalScale(), vec3(1));
}

// Applies a record directly, without choosing a device. Zero means "not set": x keeps its 50 while
// y goes from 40 to 120, so a record cannot move an element to 0.
TEST_F(ResolutionTest, ZeroPositionAxisKeepsTheCurrentValue) {
    Node& node = MakeElement();
    ResolutionInfo info;
    info.Pos = {0, 120};
    info.ApplyTo(node, *node.GetComponent<RectTransform>());
    EXPECT_EQ(node.GetComponent<RectTransform>()->AnchoredPosition(), vec2(50, 120));
    EXPECT_EQ(node.LocalScale(), vec3(1)) << "Scale 0 leaves the scale alone";
}

TEST_F(ResolutionTest, ScreenClassesAreTestedInOrderAtTheirBoundaries) {
    struct Case {
        float ratio;
        float expectedScale;  // standard 1, galaxy 2, galaxy tab 3, ipad 4; 0: nothing applied
    };
    // Both 1.9 and 2.4 fall into the galaxy class, so it reaches at least that far up, and the
    // ratio 0 falls into none.
    for (Case c : {Case{1.9f, 2}, Case{1.7f, 1}, Case{1.45f, 3}, Case{1.3f, 4}, Case{2.4f, 2}, Case{0, 0}}) {
        DeviceManager::ScreenRatio = c.ratio;
        Node& node = MakeElement();
        node.SetActive(false);
        auto& byResolution = node.AddComponent<RectTransformByResolution>();
        byResolution.scaleStandard = 1.5f;  // distinct from the untouched scale 1
        byResolution.scaleGalaxy = 2;
        byResolution.scaleGalaxyTab = 3;
        byResolution.scaleIpad = 4;
        node.SetActive(true);
        // Translates the table's code into a scale: 1 stands for the standard value 1.5 and 0 for
        // the untouched scale 1. If standard were 1 as well, the two cases could not be told
        // apart.
        float expected = c.expectedScale == 1 ? 1.5f : c.expectedScale == 0 ? 1 : c.expectedScale;
        EXPECT_EQ(node.LocalScale().x, expected) << "ratio " << c.ratio;
    }
}

TEST_F(ResolutionTest, ListIndicatorMovesWithinItsDotsAndClampsAtTheEnds) {
    Node& row = scene.CreateNode("Dots");
    for (int i = 0; i < 3; ++i) scene.CreateNode("Dot", &row).AddComponent<Image>();
    row.SetActive(false);
    auto& dots = row.AddComponent<ListIndicator>();
    // Set while the row is inactive, so that activation adopts the three existing dots and takes
    // `listNum` from them.
    dots.UsePrepared = true;
    row.SetActive(true);
    ASSERT_EQ(dots.listNum, 3);

    dots.Show(2);
    // Already on the last dot, so the move forward leaves the index at 2 and does not wrap to 0.
    // The move back from dot 0 is held in the same way.
    dots.Move(true);
    EXPECT_EQ(dots.selectedIndex, 2);
    EXPECT_EQ(dots.indicatorImages[2]->GetColor(), dots.selectedColor);
    dots.Show(0);
    dots.Move(false);
    EXPECT_EQ(dots.selectedIndex, 0);
    dots.Move(true);
    EXPECT_EQ(dots.selectedIndex, 1);
    EXPECT_EQ(dots.indicatorImages[0]->GetColor(), dots.deselectedColor);
    EXPECT_EQ(dots.indicatorImages[1]->GetColor(), dots.selectedColor);
}

TEST_F(ResolutionTest, ListIndicatorBuildsItsDotsFromTheTemplateOnce) {
    Node& row = scene.CreateNode("Dots");
    Node& dot = scene.CreateNode("Dot", &row);
    dot.AddComponent<Image>();
    auto& dots = row.AddComponent<ListIndicator>();
    dots.IndicatorObject = &dot;
    dots.Init(4);
    // The second call is ignored, so the count stays 4 and no dots are added.
    dots.Init(6);
    EXPECT_EQ(dots.listNum, 4);
    EXPECT_EQ(dots.indicatorImages.size(), 4u);
    EXPECT_FALSE(dot.ActiveSelf());
    // Four copies plus the template, which stays in the row as a hidden child.
    EXPECT_EQ(row.ChildCount(), 5);
}

TEST_F(ResolutionTest, GridCellsAreShiftedPerColumnUnlessTheGridHasOneColumn) {
    Node& gridNode = MakeElement();
    auto& grid = gridNode.AddComponent<GridLayoutGroup>();
    grid.constraint = GridConstraint::FixedColumnCount;
    grid.cellSize = {100, 50};
    grid.spacing = {0, 10};
    grid.padding.top = 5;
    for (int i = 0; i < 4; ++i) scene.CreateNode("Cell", &gridNode).AddComponent<RectTransform>();
    auto& stagger = gridNode.AddComponent<GridCellPositioner>();
    stagger.additionalHeight = {0, -25};
    grid.constraintCount = 2;
    Step();
    // Cell 3: column 1, row 1: 5 - (50 + 10 * 2) - 25.
    EXPECT_EQ(gridNode.Child(3)->GetComponent<RectTransform>()->AnchoredPosition().y, -90);
    // Cell 0 is in column 0, which gets no shift: only the top padding of 5 remains.
    EXPECT_EQ(gridNode.Child(0)->GetComponent<RectTransform>()->AnchoredPosition().y, -5);

    grid.constraintCount = 1;
    // The grid places the cells by itself here, and that position is kept for comparison. The step
    // then lets the positioner run, which must leave a single column alone.
    grid.SetLayout();
    vec2 placedByGrid = gridNode.Child(3)->GetComponent<RectTransform>()->AnchoredPosition();
    Step();
    EXPECT_EQ(gridNode.Child(3)->GetComponent<RectTransform>()->AnchoredPosition(), placedByGrid);
}

}  // namespace
}  // namespace standard
