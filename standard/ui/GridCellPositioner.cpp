#include "standard/ui/GridCellPositioner.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace standard {

void GridCellPositioner::OnCreate() {
    if (!gridLayoutGroup) gridLayoutGroup = GetComponent<platform::GridLayoutGroup>();
}

void GridCellPositioner::LateUpdate() {
    if (!gridLayoutGroup) return;
    constraintCount = gridLayoutGroup->constraintCount;
    // One column is the grid's own layout; no columns at all leaves nothing to stagger.
    if (constraintCount <= 1) return;
    childCount = GetNode().ChildCount();
    for (int i = 0; i < childCount; ++i) {
        colNum = i % constraintCount;
        rowNum = i / constraintCount;
        child = GetNode().Child(i);
        auto* rect = child->GetComponent<platform::RectTransform>();
        if (!rect) continue;
        baseHeight = float(gridLayoutGroup->padding.top) - (gridLayoutGroup->cellSize.y * float(rowNum) +
                                                            gridLayoutGroup->spacing.y * float(rowNum + 1));
        // A template with fewer heights than columns is a content fault; those columns are not shifted.
        float shift =
            std::size_t(colNum) < additionalHeight.size() ? additionalHeight[std::size_t(colNum)] : 0.0f;
        newPos = {rect->AnchoredPosition().x, baseHeight + shift};
        rect->SetAnchoredPosition(newPos);
    }
}

}  // namespace standard

REGISTER_COMPONENT(standard::GridCellPositioner, Behaviour)
