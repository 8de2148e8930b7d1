/*
 * Checks the shapes, colours and positions that images, shadows, opacity groups and grids produce,
 * against numbers worked out by hand. Image tests change a setting, fetch the mesh again and
 * measure its bounds or area, so they also rely on a changed setting showing up in the next mesh.
 * Grid tests either ask for the column count directly or lay out real cells and read their rects
 * back. Cells are placed by an explicit layout call or by a canvas update, and the difference
 * between the two matters for cells moved by hand.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Shadow.h"
#include "tests/platform/ui/UiFixture.h"

namespace {

using namespace platform;
using limber::testing::UiFixture;

class GraphicTest : public UiFixture {
protected:
    // Makes a new canvas on each call. The pivot is the middle of the rect, so mesh positions run
    // from minus half the size to plus half: {200, 100} gives -100 to 100 by -50 to 50.
    Image& MakeImage(vec2 size) {
        Canvas& canvas = MakeCanvas();
        RectTransform& rt =
            MakeRect(canvas.GetNode(), "Image", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
        return rt.GetNode().AddComponent<Image>();
    }
    // Adds half the absolute cross product of two edges for each triangle, so winding does not
    // matter but overlapping triangles count twice. A 200 by 100 quad gives 10000 + 10000 = 20000.
    static float Area(const UIMeshBuilder& mesh) {
        float area = 0;
        const auto& v = mesh.Vertices();
        const auto& idx = mesh.Indices();
        // Written as i + 2 < size so that an empty index list ends the loop at once, where size -
        // 2 would wrap around.
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
            vec2 a(v[idx[i]].position), b(v[idx[i + 1]].position), c(v[idx[i + 2]].position);
            area += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
        }
        return area;
    }
    // An empty mesh returns the starting 1e9, so the result means something only when there are
    // vertices.
    static vec2 MinPosition(const UIMeshBuilder& mesh) {
        vec2 lo(1e9f);
        for (const auto& v : mesh.Vertices()) lo = glm::min(lo, vec2(v.position));
        return lo;
    }
    // The mirror of MinPosition: an empty mesh returns -1e9.
    static vec2 MaxPosition(const UIMeshBuilder& mesh) {
        vec2 hi(-1e9f);
        for (const auto& v : mesh.Vertices()) hi = glm::max(hi, vec2(v.position));
        return hi;
    }
};

// NaN needs its own case because every ordered comparison with it is false, so a clamp made of
// plain comparisons can let it through. Here it must become 0.
TEST_F(GraphicTest, FillAmountIsClampedToZeroThroughOne) {
    Image& image = MakeImage({100, 100});
    for (auto [in, out] : {std::pair{1.5f, 1.0f},
                           {-0.5f, 0.0f},
                           {0.25f, 0.25f},
                           {std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
        image.SetFillAmount(in);
        EXPECT_EQ(image.FillAmount(), out) << in;
    }
}

TEST_F(GraphicTest, FilledImagesCoverTheirShare) {
    Image& image = MakeImage({200, 100});
    image.SetType(ImageType::Filled);
    // Origin 0 fills from the left or the bottom, origin 1 from the right or the top. For example,
    // a quarter of the 200 width from the right is 50 wide, hence x from 50 to 100.
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        vec2 lo, hi;
    } bars[] = {
        {FillMethod::Horizontal, 0, 0.5f, {-100, -50}, {0, 50}},
        {FillMethod::Horizontal, 1, 0.25f, {50, -50}, {100, 50}},
        {FillMethod::Vertical, 0, 0.5f, {-100, -50}, {100, 0}},
        {FillMethod::Vertical, 1, 0.1f, {-100, 40}, {100, 50}},
    };
    // One image goes through all the cases, so a mesh left over from the previous case would fail
    // the bounds.
    for (const Case& c : bars) {
        image.SetFillMethod(c.method);
        image.SetFillOrigin(c.origin);
        image.SetFillAmount(c.amount);
        const UIMeshBuilder& mesh = image.GetMesh();
        EXPECT_EQ(MinPosition(mesh), c.lo);
        EXPECT_EQ(MaxPosition(mesh), c.hi);
        // Texture coordinates follow the positions: the shown part of the sprite is not squeezed.
        for (const auto& v : mesh.Vertices()) {
            // Maps x from -100..100 to 0..1, so x = 50 must have u = 0.75 however much of the bar
            // is shown.
            EXPECT_NEAR(v.uv0.x, (v.position.x + 100) / 200, 1e-5f);
            EXPECT_NEAR(v.uv0.y, (v.position.y + 50) / 100, 1e-5f);
        }
    }
    image.SetFillMethod(FillMethod::Radial360);
    for (int origin = 0; origin < 4; ++origin)
        for (bool clockwise : {true, false})
            // Sweeps ending on a side's midpoint or a corner cover exactly their share of the area.
            for (float amount : {0.125f, 0.25f, 0.375f, 0.5f, 0.875f}) {
                image.SetFillOrigin(origin);
                image.SetFillClockwise(clockwise);
                image.SetFillAmount(amount);
                // An eighth must be 2500, the triangle from the centre to a side's midpoint to a
                // corner: 100 × 50 / 2. The corner is thus reached at one eighth although the rect
                // is not square, so the amount is not a plain angle here.
                EXPECT_NEAR(Area(image.GetMesh()), 200 * 100 * amount, 1e-1f)
                    << "origin " << origin << " clockwise " << clockwise << " amount " << amount;
            }
    // A quarter from the top, clockwise, is the upper-right quadrant.
    image.SetFillOrigin(2);
    image.SetFillClockwise(true);
    image.SetFillAmount(0.25f);
    EXPECT_NEAR(MinPosition(image.GetMesh()).x, 0, 1e-4f);
    EXPECT_NEAR(MinPosition(image.GetMesh()).y, 0, 1e-4f);
    EXPECT_NEAR(MaxPosition(image.GetMesh()).x, 100, 1e-4f);
    EXPECT_NEAR(MaxPosition(image.GetMesh()).y, 50, 1e-4f);
    // Between those the covered area grows with the fill.
    float previous = 0;
    // Continues with the clockwise sweep from the top. Only growth is checked, as the exact share
    // is pinned just at the stops above; previous starts at 0, so the first sliver must already
    // have some area.
    for (float amount = 0.05f; amount < 1; amount += 0.05f) {
        image.SetFillAmount(amount);
        float area = Area(image.GetMesh());
        EXPECT_GT(area, previous) << amount;
        previous = area;
    }
    // An empty fill must give no vertices at all, not triangles of zero area.
    image.SetFillAmount(0);
    EXPECT_EQ(image.GetMesh().CurrentVertCount(), 0);
    // The fill amount is still 0 here, so the full area shows that the simple type ignores it.
    image.SetType(ImageType::Simple);
    EXPECT_NEAR(Area(image.GetMesh()), 200 * 100, 1e-3f);
}

TEST_F(GraphicTest, ShadowDrawsAnOffsetCopyUnderTheMesh) {
    Image& image = MakeImage({10, 10});
    image.SetColor(Color(1, 1, 1, 0.5f));
    auto& shadow = image.GetNode().AddComponent<Shadow>();
    shadow.SetEffectDistance({2, -3});
    shadow.SetEffectColor(Color(0, 0, 0, 1));
    const UIMeshBuilder& mesh = image.GetMesh();
    // Two quads of six indices each. This is an ASSERT because the loop below reads vertices up to
    // number 11.
    ASSERT_EQ(mesh.CurrentIndexCount(), 12);
    const auto& v = mesh.Vertices();
    // Vertices 0 to 5 are the shadow and 6 to 11 the image. The shadow has to come first to be
    // drawn underneath.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(v[std::size_t(i)].position, v[std::size_t(i + 6)].position + vec3(2, -3, 0));
        // 1 × 0.5 × 255 is 127.5, which rounds to 128.
        EXPECT_EQ(v[std::size_t(i)].color, Color32(0, 0, 0, 128));  // shadow alpha × the graphic's 0.5
        EXPECT_EQ(v[std::size_t(i + 6)].color, Color32(Color(1, 1, 1, 0.5f)));
    }
    shadow.SetEnabled(false);
    EXPECT_EQ(image.GetMesh().CurrentIndexCount(), 6);
}

TEST_F(GraphicTest, GroupOpacityMultipliesDownTheTree) {
    Image& image = MakeImage({10, 10});
    Node& canvas = *image.GetNode().Parent();
    canvas.AddComponent<CanvasGroup>().alpha = 0.5f;
    auto& own = image.GetNode().AddComponent<CanvasGroup>();
    own.alpha = 0.5f;
    image.SetColor(Color(1, 1, 1, 0.8f));
    // Own group 0.5 × canvas group 0.5 × colour 0.8 = 0.2.
    EXPECT_NEAR(image.DrawColor().a, 0.2f, 1e-6f);
    own.ignoreParentGroups = true;
    // Without the canvas group's factor, 0.5 × 0.8 = 0.4 remains.
    EXPECT_NEAR(image.DrawColor().a, 0.4f, 1e-6f);
    own.alpha = 3;  // clamped
    // The group's 3 counts as 1, which leaves the colour's own 0.8.
    EXPECT_NEAR(image.DrawColor().a, 0.8f, 1e-6f);
}

TEST_F(GraphicTest, GridPlacesActiveChildrenInFixedColumnsAndKeepsLaterNudges) {
    Canvas& canvas = MakeCanvas();
    RectTransform& gridRect = MakeRect(canvas.GetNode(), "Grid", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {400, 400});
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) {
        Node& cell = scene.CreateNode("Cell" + std::to_string(i), &gridRect.GetNode());
        cells.push_back(&cell.AddComponent<RectTransform>());
    }
    // Switched off before the first layout, so it must take no slot: cell 2 gets the second place.
    cells[1]->GetNode().SetActive(false);
    auto& grid = gridRect.GetNode().AddComponent<GridLayoutGroup>();
    grid.padding.left = 5;
    grid.padding.top = 7;
    grid.cellSize = {100, 50};
    grid.spacing = {10, 20};
    grid.constraint = GridConstraint::FixedColumnCount;
    grid.constraintCount = 3;
    grid.SetLayout();
    // Four active cells in three columns; the grid's top-left corner is the screen's (0, 800).
    vec2 expected[] = {{5, 800 - 7}, {115, 800 - 7}, {225, 800 - 7}, {5, 800 - 77}};
    // Columns start at 5 + n × (100 + 10), giving 5, 115 and 225. The fourth active cell wraps to
    // the next row, 50 + 20 lower, which is 7 + 70 = 77 below the top. k counts the active cells
    // while i skips the inactive one.
    int k = 0;
    for (int i : {0, 2, 3, 4}) {
        auto c = cells[std::size_t(i)]->GetWorldCorners();
        EXPECT_NEAR(c[1].x, expected[k].x, 1e-3f) << i;  // upper-left corner
        EXPECT_NEAR(c[1].y, expected[k].y, 1e-3f) << i;
        EXPECT_NEAR(c[2].x - c[1].x, 100, 1e-3f);
        ++k;
    }
    EXPECT_EQ(grid.ColumnCount(4), 3);

    // Moves only y, so a later change of y shows whether the grid placed the cell again.
    cells[0]->SetAnchoredPosition({cells[0]->AnchoredPosition().x, -300});
    canvas.UpdateLayout();  // nothing the grid depends on changed: the nudge stays
    EXPECT_EQ(cells[0]->AnchoredPosition().y, -300);
    // A changed set of active children must trigger a new layout: this cell takes the second slot
    // at x = 115, and cell 0 loses its nudge.
    cells[1]->GetNode().SetActive(true);
    canvas.UpdateLayout();
    EXPECT_NEAR(cells[1]->GetWorldCorners()[1].x, 115, 1e-3f);
    EXPECT_NE(cells[0]->AnchoredPosition().y, -300);

    grid.constraint = GridConstraint::Flexible;  // (400 - 5 + 10) / 110 -> 3 columns
    EXPECT_EQ(grid.ColumnCount(5), 3);
    grid.constraint = GridConstraint::FixedRowCount;
    grid.constraintCount = 2;
    // Five cells in two rows need 5 / 2 rounded up, so 3 columns.
    EXPECT_EQ(grid.ColumnCount(5), 3);
}

TEST_F(GraphicTest, AFlexibleGridTakesEveryColumnThatFitsExactly) {
    struct Case {
        float width;
        int columns;
    };
    // Cells of 5 with 0.3 between: three take 15.6, four 20.9 (in floats both fall a hair short).
    for (Case c : {Case{15.6f, 3}, Case{15.5f, 2}, Case{20.9f, 4}, Case{20.8f, 3}, Case{5, 1}}) {
        Canvas& canvas = MakeCanvas();
        RectTransform& gridRect =
            MakeRect(canvas.GetNode(), "Grid", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {c.width, 400});
        auto& grid = gridRect.GetNode().AddComponent<GridLayoutGroup>();
        grid.constraint = GridConstraint::Flexible;
        grid.cellSize = {5, 20};
        grid.spacing = {0.3f, 0};
        // The count is (width + 0.3) / 5.3 rounded down, as the last cell needs no gap after it:
        // 15.9 / 5.3 is 3, while 15.8 / 5.3 is about 2.98 and gives 2. An exact fit must survive
        // the float error, yet a width 0.1 short must not be rounded up.
        EXPECT_EQ(grid.ColumnCount(10), c.columns) << c.width;
    }
}

TEST_F(GraphicTest, GridClampsContentNumbersAtTheEdge) {
    // Values a content file can hold; none may overflow (the asan preset stops at any such report).
    struct Case {
        const char* what;
        GridConstraint constraint;
        int constraintCount;
        RectOffset padding;
        vec2 cellSize;
        // Row counts round up, so 3 cells in INT_MAX rows make 1 column, though 3 + INT_MAX - 1
        // would overflow an int. Flexible results are held within 1 to INT_MAX: 400 / 1e-30 is far
        // beyond an int, and 400 / 3e38 is almost 0 but still gives one column.
        int columns;  // for three cells
    } cases[] = {
        {"a row count near INT_MAX", GridConstraint::FixedRowCount, INT_MAX, {}, {100, 100}, 1},
        {"a column count near INT_MAX", GridConstraint::FixedColumnCount, INT_MAX, {}, {100, 100}, INT_MAX},
        {"paddings near INT_MAX",
         GridConstraint::Flexible,
         1,
         {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
         {100, 100},
         1},
        {"paddings near INT_MIN", GridConstraint::Flexible, 1, {INT_MIN, INT_MIN, 0, 0}, {1, 1}, INT_MAX},
        {"a tiny cell", GridConstraint::Flexible, 1, {}, {1e-30f, 1e-30f}, INT_MAX},
        {"a huge cell", GridConstraint::Flexible, 1, {}, {3e38f, 3e38f}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas& canvas = MakeCanvas();
        RectTransform& gridRect =
            MakeRect(canvas.GetNode(), "Grid", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {400, 400});
        std::vector<RectTransform*> cells;
        for (int i = 0; i < 3; ++i)
            cells.push_back(&scene.CreateNode("Cell", &gridRect.GetNode()).AddComponent<RectTransform>());
        auto& grid = gridRect.GetNode().AddComponent<GridLayoutGroup>();
        grid.constraint = c.constraint;
        grid.constraintCount = c.constraintCount;
        grid.padding = c.padding;
        grid.cellSize = c.cellSize;
        EXPECT_EQ(grid.ColumnCount(3), c.columns);
        // Lays out with the extreme values too, since placing the cells does its own arithmetic
        // beyond the column count.
        grid.SetLayout();
        canvas.UpdateLayout();
        // One row when the columns outnumber the cells; one column otherwise.
        bool oneRow = c.columns >= 3;
        // The table holds only 1 or INT_MAX columns, so the third cell either shares the first
        // one's row exactly or sits in another row.
        EXPECT_EQ(cells[2]->AnchoredPosition().y == cells[0]->AnchoredPosition().y, oneRow);
    }
}

}  // namespace
