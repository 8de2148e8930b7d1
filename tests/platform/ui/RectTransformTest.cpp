/*
 * Checks UI rectangle layout against corners worked out by hand. Anchors, pivot, anchored position
 * and size delta go in through MakeRect or the setters, and GetWorldCorners gives the result back.
 * Most expected numbers assume a 400 x 800 screen at scale 1, so they are plain pixels with y
 * growing upwards. Some tests go the other way: they move, reparent or copy nodes and read the
 * anchored position back. The last two cover CanvasScaler, first through a canvas layout and then
 * by calling its calculation directly.
 */
#include <gtest/gtest.h>

#include "platform/assets/Instantiate.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "tests/platform/ui/UiFixture.h"

namespace {

using namespace platform;
using limber::testing::UiFixture;

class RectTransformTest : public UiFixture {};

// Takes the lower-left and upper-right corners and derives the other two from them, so a wrong
// corner order fails as well as a wrong size.
void ExpectCorners(const RectTransform& rt, vec2 lo, vec2 hi, const char* label) {
    auto c = rt.GetWorldCorners();
    SCOPED_TRACE(label);
    EXPECT_NEAR(c[0].x, lo.x, 1e-3f);
    EXPECT_NEAR(c[0].y, lo.y, 1e-3f);
    EXPECT_NEAR(c[2].x, hi.x, 1e-3f);
    EXPECT_NEAR(c[2].y, hi.y, 1e-3f);
    // Lower-left, upper-left, upper-right, lower-right.
    EXPECT_NEAR(c[1].x, lo.x, 1e-3f);
    EXPECT_NEAR(c[1].y, hi.y, 1e-3f);
    EXPECT_NEAR(c[3].x, hi.x, 1e-3f);
    EXPECT_NEAR(c[3].y, lo.y, 1e-3f);
}

TEST_F(RectTransformTest, LayoutTableInAScreenCanvas) {
    // The canvas is 400 x 800 pixels at scale 1, so world corners are screen pixels.
    struct Case {
        const char* label;
        // Worked example, "stretched with insets": the anchors span 400 x 800, and the size delta
        // (-30, -40) leaves 370 x 760. The central pivot lands at (200 + 5, 400 + 10) = (205,
        // 410), so the corners are (205 - 185, 410 - 380) = (20, 30) and (390, 790).
        vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        vec2 lo, hi;
    } cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {150, 375}, {250, 425}},
        {"centred, moved",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, -20},
         {100, 50},
         {160, 355},
         {260, 405}},
        {"lower-left pivot at the top-right anchor",
         {1, 1},
         {1, 1},
         {0, 0},
         {-100, -50},
         {100, 50},
         {300, 750},
         {400, 800}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {60, 40}, {20, 730}, {80, 770}},
        {"stretched full screen", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {400, 800}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {5, 10}, {-30, -40}, {20, 30}, {390, 790}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-20, 60}, {10, 10}, {390, 70}},
    };
    Canvas& canvas = MakeCanvas();
    // The rectangles stay in the canvas as siblings. Each is placed from its parent alone, so
    // earlier cases must not shift later ones.
    for (const Case& c : cases) {
        RectTransform& rt =
            MakeRect(canvas.GetNode(), c.label, c.anchorMin, c.anchorMax, c.pivot, c.position, c.sizeDelta);
        ExpectCorners(rt, c.lo, c.hi, c.label);
    }
}

TEST_F(RectTransformTest, OffsetsAreEdgeDistancesFromTheAnchors) {
    Canvas& canvas = MakeCanvas();
    // The pivot is off centre on purpose: offsets measure edges, so the pivot must not show in the
    // resulting corners.
    RectTransform& rt = MakeRect(canvas.GetNode(), "Panel", {0, 0}, {1, 1}, {0.25f, 0.75f}, {0, 0}, {0, 0});
    rt.SetOffsetMin({10, 20});
    rt.SetOffsetMax({-30, -40});
    // The right edge is 400 - 30 = 370 and the top edge 800 - 40 = 760.
    ExpectCorners(rt, {10, 20}, {370, 760}, "insets");
    EXPECT_EQ(rt.OffsetMin(), vec2(10, 20));
    EXPECT_EQ(rt.OffsetMax(), vec2(-30, -40));
    // The size delta is the upper offset minus the lower one: (-30 - 10, -40 - 20).
    EXPECT_EQ(rt.SizeDelta(), vec2(-40, -60));
}

TEST_F(RectTransformTest, NestedRectanglesFollowTheirParentsAndKeepAnchoredPositionsOnResize) {
    Canvas& canvas = MakeCanvas();
    RectTransform& panel =
        MakeRect(canvas.GetNode(), "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    RectTransform& child = MakeRect(panel.GetNode(), "Child", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {50, 20});
    RectTransform& fill = MakeRect(panel.GetNode(), "Fill", {0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    // The panel covers (100, 350) to (300, 450). The child's own lower-right corner is its pivot,
    // placed at (300 - 10, 350 + 10) = (290, 360), and its 50 x 20 size extends left and up from
    // there.
    ExpectCorners(child, {240, 360}, {290, 380}, "child at the panel's lower-right");
    ExpectCorners(fill, {100, 350}, {200, 450}, "left half");

    panel.SetSizeDelta({300, 200});
    EXPECT_EQ(child.AnchoredPosition(), vec2(-10, 10));
    // The panel now covers (50, 300) to (350, 500), so the child's pivot moves to (340, 310) while
    // its stored offset stays the same.
    ExpectCorners(child, {290, 310}, {340, 330}, "child after resize");
    ExpectCorners(fill, {50, 300}, {200, 500}, "left half after resize");

    // Changing the pivot keeps the anchored position, so the rectangle itself moves: its
    // lower-left corner, no longer its middle, now sits at the canvas centre (200, 400).
    panel.SetPivot({0, 0});
    ExpectCorners(panel, {200, 400}, {500, 600}, "panel pivot moved to its lower-left");
    ExpectCorners(child, {440, 410}, {490, 430}, "child follows the panel");
}

TEST_F(RectTransformTest, MovingTheNodeIsReadBackAsAnAnchoredPosition) {
    Canvas& canvas = MakeCanvas();
    RectTransform& rt = MakeRect(canvas.GetNode(), "Probe", {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    // In an overlay canvas a world position is a screen position.
    rt.GetNode().SetPosition({120, 340, 0});
    EXPECT_EQ(rt.AnchoredPosition(), vec2(120, 340));

    Node& other = scene.CreateNode("Other", &canvas.GetNode());
    auto& otherRt = other.AddComponent<RectTransform>();
    otherRt.SetAnchorMin({1, 1});
    otherRt.SetAnchorMax({1, 1});
    otherRt.SetSizeDelta({100, 100});
    otherRt.SetAnchoredPosition({-50, -50});  // centre at (350, 750)
    // Passing true keeps the world position across the change of parent, so the anchored position
    // has to be worked out again against the new parent's rectangle.
    rt.GetNode().SetParent(&other, true);
    EXPECT_NEAR(rt.AnchoredPosition().x, 120 - 300, 1e-3f);  // from the lower-left anchor at (300, 700)
    EXPECT_NEAR(rt.AnchoredPosition().y, 340 - 700, 1e-3f);
}

TEST_F(RectTransformTest, CopiesKeepTheirPlacement) {
    Canvas& canvas = MakeCanvas();
    RectTransform& left = MakeRect(canvas.GetNode(), "Left", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100});
    RectTransform& right = MakeRect(canvas.GetNode(), "Right", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100});
    RectTransform& item =
        MakeRect(left.GetNode(), "Item", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {5, 5}, {10, 10});
    // The item's anchor is the middle of "Left", at (50, 50), so this position amounts to an
    // anchored position of (20, 30) in place of the (5, 5) it was made with. Copying must pick up
    // the new one.
    item.GetNode().SetPosition({70, 80, 0});  // moved directly, not read back yet

    // A copy next to the original sits where the original is now.
    Node* beside = Instantiate(item.GetNode(), &left.GetNode(), false);
    ASSERT_NE(beside, nullptr);
    EXPECT_EQ(beside->GetComponent<RectTransform>()->GetWorldCorners()[0], item.GetWorldCorners()[0]);
    EXPECT_EQ(beside->GetComponent<RectTransform>()->AnchoredPosition(), vec2(20, 30));

    // Under another parent with the world placement kept: same place on screen, a new anchored position.
    Node* moved = Instantiate(item.GetNode(), &right.GetNode(), true);
    ASSERT_NE(moved, nullptr);
    auto corners = moved->GetComponent<RectTransform>()->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 65, 1e-3f);
    EXPECT_NEAR(corners[0].y, 75, 1e-3f);
    // "Right" covers (300, 700) to (400, 800), so the central anchor is at x = 350.
    EXPECT_NEAR(moved->GetComponent<RectTransform>()->AnchoredPosition().x, 70 - 350, 1e-3f);

    // A copy of a whole panel keeps its children's layout.
    Node* panel = Instantiate(left.GetNode(), &canvas.GetNode(), true);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Find("Item")->GetComponent<RectTransform>()->AnchoredPosition(), vec2(20, 30));
}

TEST_F(RectTransformTest, ScalerFitsTheCanvasToTheScreenAtSeveralSizes) {
    struct Case {
        int width, height;
        // Weight between the width ratio (0) and the height ratio (1). The two are blended as
        // powers: 2160 x 1920 has ratios 2 and 1, and a match of 0.5 gives the square root of 2,
        // not 1.5.
        float match;
        float scale;
    } cases[] = {
        {1080, 1920, 0, 1}, {540, 960, 0, 0.5f},      {540, 960, 1, 0.5f},
        {1080, 1080, 0, 1}, {1080, 1080, 1, 0.5625f}, {2160, 1920, 0.5f, std::sqrt(2.0f)},
        {720, 1920, 1, 1},
    };
    Canvas& canvas = MakeCanvas();
    auto& scaler = canvas.GetNode().AddComponent<CanvasScaler>();
    scaler.uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1080, 1920};
    RectTransform& bar = MakeRect(canvas.GetNode(), "TopBar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        scaler.matchWidthOrHeight = c.match;
        Screen::width = c.width;
        Screen::height = c.height;
        // The screen size and the match are plain assignments, so the layout is brought up to date
        // before the results are read.
        canvas.UpdateLayout();
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f);
        Rect r = canvas.GetComponent<RectTransform>()->GetRect();
        // The canvas rectangle is in canvas units: at 540 x 960 and scale 0.5 it measures 1080 x
        // 1920, and multiplying by the scale gives the pixels back.
        EXPECT_NEAR(r.size.x * c.scale, float(c.width), 1e-2f);
        EXPECT_NEAR(r.size.y * c.scale, float(c.height), 1e-2f);
        // A 100-unit bar along the top edge: its pixel height follows the scale.
        auto corners = bar.GetWorldCorners();
        EXPECT_NEAR(corners[2].y, float(c.height), 1e-2f);
        EXPECT_NEAR(corners[2].y - corners[0].y, 100 * c.scale, 1e-2f);
        EXPECT_NEAR(corners[2].x - corners[0].x, float(c.width), 1e-2f);
    }
}

TEST_F(RectTransformTest, ConstantPixelSizeAndDegenerateScreens) {
    // This scaler belongs to no node: the calculation needs only its own fields and the screen
    // size passed in.
    CanvasScaler scaler;
    scaler.scaleFactor = 2;
    EXPECT_EQ(scaler.ComputeScaleFactor({100, 100}), 2);
    scaler.scaleFactor = 0;
    // A scale factor of zero gives 1 instead, and so do a screen without width and a reference
    // resolution of zero, where a plain ratio would give zero or divide by zero.
    EXPECT_EQ(scaler.ComputeScaleFactor({100, 100}), 1);
    scaler.uiScaleMode = ScaleMode::ScaleWithScreenSize;
    EXPECT_EQ(scaler.ComputeScaleFactor({0, 100}), 1);
    scaler.referenceResolution = {0, 0};
    EXPECT_EQ(scaler.ComputeScaleFactor({100, 100}), 1);
}

}  // namespace
