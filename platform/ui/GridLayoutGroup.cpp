#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {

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
            return std::max(1, (childCount + count - 1) / count);
        case GridConstraint::Flexible:
            break;
    }
    auto* rt = GetComponent<RectTransform>();
    float width = (rt ? rt->GetRect().size.x : 0) - float(padding.left + padding.right);
    float step = cellSize.x + spacing.x;
    if (step <= 0) return std::max(1, childCount);
    return std::max(1, int(std::floor((width + spacing.x + 0.001f) / step)));
}

void GridLayoutGroup::SetLayout() {
    laidOut = CurrentInputs();
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    int n = laidOut.children;
    int columns = ColumnCount(n);
    int rows = n == 0 ? 0 : (n + columns - 1) / columns;
    int usedColumns = std::min(columns, n);
    vec2 required{float(usedColumns) * cellSize.x + float(std::max(usedColumns - 1, 0)) * spacing.x,
                  float(rows) * cellSize.y + float(std::max(rows - 1, 0)) * spacing.y};
    vec2 inner =
        rt->GetRect().size - vec2(float(padding.left + padding.right), float(padding.top + padding.bottom));
    int a = int(childAlignment);
    vec2 align{float(a % 3) * 0.5f, float(a / 3) * 0.5f};  // x from the left, y from the top
    vec2 start = vec2(float(padding.left), float(padding.top)) + (inner - required) * align;
    ForEachCell(GetNode(), [&](RectTransform& cell, int i) {
        int column = i % columns, row = i / columns;
        cell.SetAnchorMin({0, 1});
        cell.SetAnchorMax({0, 1});
        cell.SetSizeDelta(cellSize);
        vec2 pivot = cell.Pivot();
        float x = start.x + float(column) * (cellSize.x + spacing.x) + cellSize.x * pivot.x;
        float y = start.y + float(row) * (cellSize.y + spacing.y) + cellSize.y * (1 - pivot.y);
        cell.SetAnchoredPosition({x, -y});
    });
}

}  // namespace platform

REGISTER_COMPONENT(platform::GridLayoutGroup, Behaviour)
