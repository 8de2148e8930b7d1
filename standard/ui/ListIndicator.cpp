/*
 * Keeps a row of dot images and repaints it so that one index stands out. The dots are gathered at
 * creation or cloned by Init, and Show and Move then work on that one list.
 */
#include "standard/ui/ListIndicator.h"

#include <algorithm>

#include "platform/assets/Instantiate.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"

namespace standard {

void ListIndicator::OnCreate() {
    if (!UsePrepared) return;
    indicatorImages.clear();
    GetNode().GetComponentsInChildren(indicatorImages);
    listNum = int(indicatorImages.size());
}

void ListIndicator::Init(int count) {
    if (UsePrepared || !indicatorImages.empty() || !IndicatorObject) return;
    listNum = count;
    for (int i = 0; i < count; ++i) {
        platform::Node* dot = platform::Instantiate(*IndicatorObject, &GetNode(), true);
        if (!dot) continue;
        // The clone is switched on explicitly, since the template may itself be inactive.
        dot->SetActive(true);
        indicatorImages.push_back(dot->GetComponent<platform::Image>());
    }
    IndicatorObject->SetActive(false);
}

void ListIndicator::Show(int index) {
    selectedIndex = index;
    // A failed clone is skipped, so the list can be shorter than listNum: with listNum 5 and 4
    // images, 4 are painted.
    int painted = std::min(listNum, int(indicatorImages.size()));
    for (int i = 0; i < painted; ++i)
        if (indicatorImages[std::size_t(i)]) indicatorImages[std::size_t(i)]->SetColor(deselectedColor);
    if (index >= 0 && index < painted && indicatorImages[std::size_t(index)])
        indicatorImages[std::size_t(index)]->SetColor(selectedColor);
}

void ListIndicator::Move(bool right) {
    int next = selectedIndex + (right ? 1 : -1);
    // With 3 dots and index 2, a step right gives 3, fails this test and leaves the index at 2.
    if (next >= 0 && next < listNum)
        Show(next);
    else
        selectedIndex = next < 0 ? 0 : std::max(listNum - 1, 0);
}

}  // namespace standard

REGISTER_COMPONENT(standard::ListIndicator, Behaviour)
