#include "standard/ui/RateStar.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"

namespace standard {

void RateStar::OnCreate() {
    image = GetComponent<platform::Image>();
}

void RateStar::Start() {
    // The box may have lit the star before its first frame; only a star still unlit takes the look.
    if (!rate) Rate(false);
}

void RateStar::Rate(bool value) {
    if (border) border->SetActive(!value);
    if (image) image->SetColor(value ? rateColor : normalColor);
    rate = value;
}

}  // namespace standard

REGISTER_COMPONENT(standard::RateStar, Behaviour)
