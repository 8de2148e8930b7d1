// Gives a UI element up to four layouts, one per screen class, and applies the device's once, when the
// element is created. Later orientation or size changes are not followed.
#pragma once

#include <optional>

#include "platform/scene/Behaviour.h"
#include "standard/ui/ResolutionInfo.h"

namespace platform {
class Node;
class RectTransform;
}  // namespace platform

namespace standard {

class ResolutionResolver : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("trans", trans);
        v("rectTrans", rectTrans);
        v("initialized", initialized);
        v("standard", standard);
        v("galaxy", galaxy);
        v("galaxyTab", galaxyTab);
        v("ipad", ipad);
    }

    void OnCreate() override;
    /// Once: picks the record of the device's screen class and applies it.
    void Init();
    /// Remembers `info` as CurResolutionInfo and applies its non-zero values.
    void ChangePositionAndScale(const ResolutionInfo& info);
    /// The record applied; none until one is.
    const std::optional<ResolutionInfo>& CurResolutionInfo() const { return curResolutionInfo; }

    platform::Node* trans = nullptr;
    platform::RectTransform* rectTrans = nullptr;
    bool initialized = false;
    ResolutionInfo standard;
    ResolutionInfo galaxy;
    ResolutionInfo galaxyTab;
    ResolutionInfo ipad;

private:
    std::optional<ResolutionInfo> curResolutionInfo;
};

}  // namespace standard
