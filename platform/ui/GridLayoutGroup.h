// Places the active child rectangles of its node in a grid of equal cells, row by row from the top left.
// It lays the cells out again only when something that decides the layout changed (children, own size,
// settings), so a component that nudges the cells afterwards keeps its changes.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/TextAnchor.h"

namespace platform {

/// Inner margins in canvas units.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    template <class V>
    void Fields(V& v) {
        v("left", left);
        v("right", right);
        v("top", top);
        v("bottom", bottom);
    }
    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
ENUM_NAMES(GridConstraint, "Flexible", "FixedColumnCount", "FixedRowCount")

class GridLayoutGroup : public Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("padding", padding);
        v("cellSize", cellSize);
        v("spacing", spacing);
        v("constraint", constraint);
        v("constraintCount", constraintCount);
        v("childAlignment", childAlignment);
    }

    /// Places the cells if the layout inputs changed since the last time.
    void LayoutIfChanged();
    /// Places the cells now.
    void SetLayout();
    /// Columns the layout uses for `childCount` cells in the current rectangle.
    int ColumnCount(int childCount) const;

    RectOffset padding;
    vec2 cellSize{100, 100};
    vec2 spacing{0, 0};
    GridConstraint constraint = GridConstraint::Flexible;
    /// Columns (FixedColumnCount) or rows (FixedRowCount); at least 1.
    int constraintCount = 2;
    /// Where the block of cells sits when it is smaller than the inner rectangle.
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    void OnEnable() override { SetLayout(); }

private:
    struct Inputs {
        int children = -1;
        vec2 size{0};
        RectOffset padding;
        vec2 cellSize{0}, spacing{0};
        GridConstraint constraint{};
        int constraintCount = 0;
        TextAnchor childAlignment{};
        friend bool operator==(const Inputs&, const Inputs&) = default;
    };
    Inputs CurrentInputs() const;
    Inputs laidOut;
};

}  // namespace platform
