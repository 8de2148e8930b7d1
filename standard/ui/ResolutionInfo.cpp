/*
 * Selects a layout record by screen class and writes its non-zero values to a node and its
 * rectangle. ForScreen only chooses; the caller checks the result for null and then runs ApplyTo
 * on it.
 */
#include "standard/ui/ResolutionInfo.h"

#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"
#include "standard/frame/DeviceManager.h"
#include "standard/ui/RectTransformExtensions.h"

namespace standard {

using namespace RectTransformExtensions;
using platform::vec2;

namespace {
// `wanted` where it is not 0, else `current`, per axis.
vec2 NonZeroOr(vec2 wanted, vec2 current) {
    // Wanted (0, 50) over current (30, 10) gives (30, 50).
    return {wanted.x != 0 ? wanted.x : current.x, wanted.y != 0 ? wanted.y : current.y};
}
}  // namespace

void ResolutionInfo::ApplyTo(platform::Node& node, platform::RectTransform& rect) const {
    if (Pos != vec2(0)) rect.SetAnchoredPosition(NonZeroOr(Pos, rect.AnchoredPosition()));
    if (Scale != 0) node.SetLocalScale(platform::vec3(Scale));
    if (Size != vec2(0)) rect.SetSizeDelta(NonZeroOr(Size, rect.SizeDelta()));
    // Insets move the edges of the same rectangle, so coming last they win over Pos and Size.
    if (OffsetHorizontal.x != 0) Left(rect, OffsetHorizontal.x);
    if (OffsetHorizontal.y != 0) Right(rect, OffsetHorizontal.y);
    if (OffsetVertical.x != 0) Top(rect, OffsetVertical.x);
    if (OffsetVertical.y != 0) Bottom(rect, OffsetVertical.y);
}

const ResolutionInfo* ResolutionInfo::ForScreen(const ResolutionInfo& standard, const ResolutionInfo& galaxy,
                                                const ResolutionInfo& galaxyTab, const ResolutionInfo& ipad) {
    // The first matching class wins. The result points at the caller's own argument, so that
    // record must outlive its use.
    if (DeviceManager::StandardScreen()) return &standard;
    if (DeviceManager::GalaxyScreen()) return &galaxy;
    if (DeviceManager::GalaxyTabScreen()) return &galaxyTab;
    if (DeviceManager::IpadScreen()) return &ipad;
    return nullptr;
}

}  // namespace standard
