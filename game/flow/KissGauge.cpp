#include "game/flow/KissGauge.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

void KissGauge::Init() {
    if (gauge) gauge->SetFillAmount(0);
    if (text) text->SetText("0");
    if (clearEffect) clearEffect->SetActive(false);
}

std::string KissGauge::PercentText(float progress) {
    // 32-bit float product, truncated toward zero. Values an int cannot hold (and NaN) are held at
    // its bounds instead of being undefined.
    float percent = progress * 100.0f;
    if (std::isnan(percent)) return "0";
    constexpr float kLimit = 2147483520.0f;  // largest float below 2^31
    if (percent >= kLimit) return std::to_string(std::numeric_limits<std::int32_t>::max());
    if (percent <= -kLimit) return std::to_string(std::numeric_limits<std::int32_t>::min());
    return std::to_string(static_cast<std::int32_t>(percent));
}

void KissGauge::SetProgress(float progress) {
    if (gauge) gauge->SetFillAmount(progress);
    if (text) text->SetText(PercentText(progress));
    if (progress == 1.0f) {
        GetNode().SetActive(false);
        if (clearEffect) clearEffect->SetActive(true);
    }
}

}  // namespace game

REGISTER_COMPONENT(game::KissGauge, Behaviour)
