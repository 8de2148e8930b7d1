// Staggers the cells of a grid column by column: after every frame's updates each cell's vertical
// position is set from its row, then shifted by its column's own height. The grid still places the
// cells horizontally.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"

namespace platform {
class GridLayoutGroup;
class Node;
}  // namespace platform

namespace standard {

class GridCellPositioner : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("gridLayoutGroup", gridLayoutGroup);
        v("additionalHeight", additionalHeight);
        v("constraintCount", constraintCount);
        v("childCount", childCount);
        v("colNum", colNum);
        v("rowNum", rowNum);
        v("baseHeight", baseHeight);
        v("child", child);
        v("newPos", newPos);
    }

    void OnCreate() override;
    void LateUpdate() override;

    platform::GridLayoutGroup* gridLayoutGroup = nullptr;
    /// Vertical shift of each column, in canvas units; one entry per column of the grid.
    std::vector<float> additionalHeight;

    // Working values of the last placement.
    int constraintCount = 0;
    int childCount = 0;
    int colNum = 0;
    int rowNum = 0;
    float baseHeight = 0;
    platform::Node* child = nullptr;
    platform::vec2 newPos{0};
};

}  // namespace standard
