/*
 * Places the active child rectangles in a grid, and repeats the work only when a snapshot of the
 * inputs differs from the one taken at the last layout. SetLayout stores that snapshot, derives
 * columns, rows and the aligned start of the block, then positions each cell from the parent's top
 * left corner. Counting and placing share ForEachCell, so indices match the count.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {

/// Cells needed for `count` items in lines of `perLine` (both at least 1), without the overflow of
/// count + perLine - 1 when perLine comes from content near INT_MAX.
int LinesFor(int count, int perLine) {
    // For 7 items in lines of 3 this gives 6 / 3 + 1 = 3, and for 6 items 5 / 3 + 1 = 2.
    return count <= 0 ? 0 : (count - 1) / perLine + 1;
}

/// A content margin pair as a float: the int sum can overflow.
float Sum(int a, int b) {
    return float(a) + float(b);
}

// Inactive children and children without a rectangle take no index, so they leave no gap in the
// grid.
template <class F>
void ForEachCell(const Node& node, F&& f) {
    int i = 0;
    for (Node* child : node.Children())
        if (child->ActiveSelf())
            if (auto* rt = child->GetComponent<RectTransform>()) f(*rt, i++);
}

}  // namespace

GridLayoutGroup::Inputs GridLayoutGroup::CurrentInputs() const {
    Inputs in;
    // The default of -1 marks a layout that never ran, so it differs from every real count.
    in.children = 0;
    ForEachCell(GetNode(), [&](RectTransform&, int) { ++in.children; });
    auto* rt = GetComponent<RectTransform>();
    in.size = rt ? rt->GetRect().size : vec2(0);
    in.padding = padding;
    in.cellSize = cellSize;
    in.spacing = spacing;
    in.constraint = constraint;
    in.constraintCount = constraintCount;
    in.childAlignment = childAlignment;
    return in;
}

void GridLayoutGroup::LayoutIfChanged() {
    if (CurrentInputs() != laidOut) SetLayout();
}

int GridLayoutGroup::ColumnCount(int childCount) const {
    int count = std::max(1, constraintCount);
    switch (constraint) {
        case GridConstraint::FixedColumnCount:
            return count;
        case GridConstraint::FixedRowCount:
            // The row count is an upper limit: 5 children in 4 rows need 2 columns, which then
            // fill only 3 rows.
            return std::max(1, LinesFor(childCount, count));
        case GridConstraint::Flexible:
            break;
    }
    auto* rt = GetComponent<RectTransform>();
    float width = (rt ? rt->GetRect().size.x : 0) - Sum(padding.left, padding.right);
    // A row of n cells has n - 1 gaps, so one spacing is added to the width before dividing. Width
    // 320 with cells of 100 and spacing 10 gives 330 / 110 = 3 columns; the 0.001 absorbs rounding
    // error just below a whole number.
    float step = cellSize.x + spacing.x;
    if (!(step > 0)) return std::max(1, childCount);
    // A tiny cell fits more columns than an int holds: clamp before converting.
    double columns = std::floor((double(width) + spacing.x + 0.001) / step);
    // Written as a negation so that NaN also ends up as one column.
    if (!(columns >= 1)) return 1;
    return columns >= double(INT_MAX) ? INT_MAX : int(columns);
}

void GridLayoutGroup::SetLayout() {
    laidOut = CurrentInputs();
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    int n = laidOut.children;
    int columns = ColumnCount(n);
    int rows = LinesFor(n, columns);
    // With fewer children than columns, only the occupied width is aligned.
    int usedColumns = std::min(columns, n);
    vec2 required{float(usedColumns) * cellSize.x + float(std::max(usedColumns - 1, 0)) * spacing.x,
                  float(rows) * cellSize.y + float(std::max(rows - 1, 0)) * spacing.y};
    vec2 inner =
        rt->GetRect().size - vec2(Sum(padding.left, padding.right), Sum(padding.top, padding.bottom));
    // The anchor value is read as row * 3 + column: 5 gives x 1.0 and y 0.5, the right edge at
    // half height.
    int a = int(childAlignment);
    vec2 align{float(a % 3) * 0.5f, float(a / 3) * 0.5f};  // x from the left, y from the top
    vec2 start = vec2(float(padding.left), float(padding.top)) + (inner - required) * align;
    ForEachCell(GetNode(), [&](RectTransform& cell, int i) {
        int column = i % columns, row = i / columns;
        // With both anchors on the parent's top left corner, the size delta is the cell's whole
        // size and the position is measured from that corner.
        cell.SetAnchorMin({0, 1});
        cell.SetAnchorMax({0, 1});
        cell.SetSizeDelta(cellSize);
        vec2 pivot = cell.Pivot();
        float x = start.x + float(column) * (cellSize.x + spacing.x) + cellSize.x * pivot.x;
        // Rows count downwards, so this is the distance from the parent's top to the cell's pivot;
        // it is negated below because y points up.
        float y = start.y + float(row) * (cellSize.y + spacing.y) + cellSize.y * (1 - pivot.y);
        cell.SetAnchoredPosition({x, -y});
    });
}

}  // namespace platform

REGISTER_COMPONENT(platform::GridLayoutGroup, Behaviour)
