// A headless scene with one overlay canvas on a screen of known size.
#pragma once

#include <string>

#include "platform/render/Screen.h"
#include "platform/scene/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

namespace limber::testing {

class UiFixture : public EngineFixture {
protected:
    UiFixture() {
        platform::Screen::width = 400;
        platform::Screen::height = 800;
    }
    ~UiFixture() override { platform::Screen::Reset(); }

    /// A root overlay canvas (1 unit = 1 pixel unless a scaler is added).
    platform::Canvas& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        platform::Node& node = scene.CreateNode(name);
        auto& canvas = node.AddComponent<platform::Canvas>();
        canvas.sortingOrder = sortingOrder;
        canvas.UpdateLayout();
        return canvas;
    }

    /// A child rectangle placed by anchors, pivot, anchored position and size delta.
    platform::RectTransform& MakeRect(platform::Node& parent, const std::string& name,
                                      platform::vec2 anchorMin, platform::vec2 anchorMax,
                                      platform::vec2 pivot, platform::vec2 position,
                                      platform::vec2 sizeDelta) {
        platform::Node& node = scene.CreateNode(name, &parent);
        auto& rt = node.AddComponent<platform::RectTransform>();
        rt.SetAnchorMin(anchorMin);
        rt.SetAnchorMax(anchorMax);
        rt.SetPivot(pivot);
        rt.SetSizeDelta(sizeDelta);
        rt.SetAnchoredPosition(position);
        return rt;
    }
};

}  // namespace limber::testing
