/*
 * Applies one of four flat-field layouts to a rectangle, once, at creation. Init packs the fields
 * into ResolutionInfo records, lets ForScreen choose one and has that record apply itself.
 */
#include "standard/ui/RectTransformByResolution.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"
#include "standard/ui/ResolutionInfo.h"

namespace standard {

void RectTransformByResolution::OnCreate() {
    Init();
}

void RectTransformByResolution::Init() {
    if (initialized) return;
    // Set before the rectangle check, so a node without one is not tried again.
    initialized = true;
    if (!rectTrans) rectTrans = GetComponent<platform::RectTransform>();
    if (!rectTrans) return;
    // Values are matched by position to ResolutionInfo's members; several share the type vec2, so
    // a swapped pair would still compile.
    const ResolutionInfo standard{posStandard, scaleStandard, sizeStandard, offsetHorizontalStandard,
                                  offsetVerticalStandard};
    const ResolutionInfo galaxy{posGalaxy, scaleGalaxy, sizeGalaxy, offsetHorizontalGalaxy,
                                offsetVerticalGalaxy};
    const ResolutionInfo galaxyTab{posGalaxyTab, scaleGalaxyTab, sizeGalaxyTab, offsetHorizontalGalaxyTab,
                                   offsetVerticalGalaxyTab};
    const ResolutionInfo ipad{posIpad, scaleIpad, sizeIpad, offsetHorizontalIpad, offsetVerticalIpad};
    if (const ResolutionInfo* info = ResolutionInfo::ForScreen(standard, galaxy, galaxyTab, ipad))
        info->ApplyTo(GetNode(), *rectTrans);
}

}  // namespace standard

REGISTER_COMPONENT(standard::RectTransformByResolution, Behaviour)
