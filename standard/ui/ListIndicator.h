// A row of page dots: one is painted selected, the others deselected.
#pragma once

#include <vector>

#include "platform/core/Color.h"
#include "platform/scene/Behaviour.h"

namespace platform {
class Image;
class Node;
}  // namespace platform

namespace standard {

class ListIndicator : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("UsePrepared", UsePrepared);
        v("IndicatorObject", IndicatorObject);
        v("selectedColor", selectedColor);
        v("deselectedColor", deselectedColor);
        v("listNum", listNum);
        v("indicatorImages", indicatorImages);
        v("selectedIndex", selectedIndex);
    }

    /// With UsePrepared, takes the active images on the node and below as the dots.
    void OnCreate() override;
    /// Once, unless UsePrepared: makes `count` dots from IndicatorObject under this node, then
    /// deactivates the template. A later call with another count does nothing.
    void Init(int count);
    /// Selects dot `index`: the first listNum dots deselected, then that one selected.
    void Show(int index);
    /// Steps the selection right or left; past either end the index is clamped without repainting.
    void Move(bool right);

    /// Use the dot images already placed under the node.
    bool UsePrepared = false;
    /// Template of one dot (a node with an image).
    platform::Node* IndicatorObject = nullptr;
    platform::Color selectedColor = platform::Color::White();
    platform::Color deselectedColor{1, 1, 1, 0.4f};
    int listNum = 0;
    std::vector<platform::Image*> indicatorImages;
    int selectedIndex = 0;
};

}  // namespace standard
