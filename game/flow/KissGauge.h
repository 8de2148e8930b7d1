// The progress gauge of the play screen: a filled bar and a whole-number percentage, replaced by a
// clear effect when the progress reaches exactly 1.
#pragma once

#include <string>

#include "platform/scene/Behaviour.h"

namespace platform {
class Image;
class Node;
class Text;
}  // namespace platform

namespace game {

class KissGauge : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("gauge", gauge);
        v("text", text);
        v("clearEffect", clearEffect);
    }
    template <class M>
    void Methods(M& m) {
        m("Init", &KissGauge::Init);
        m("SetProgress", &KissGauge::SetProgress);
    }

    /// Fill 0, text "0", clear effect hidden.
    void Init();
    /// Fill = progress (clamped by the image), text = progress × 100 truncated toward zero; at exactly 1
    /// the gauge's own node hides and the clear effect shows.
    void SetProgress(float progress);
    /// The text SetProgress shows for `progress`.
    static std::string PercentText(float progress);

    /// A filled image; its fill amount shows the progress.
    platform::Image* gauge = nullptr;
    /// The percentage, without a percent sign.
    platform::Text* text = nullptr;
    /// Shown at progress 1; it lies outside the gauge's node.
    platform::Node* clearEffect = nullptr;
};

}  // namespace game
