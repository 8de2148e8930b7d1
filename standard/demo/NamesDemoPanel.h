// The logic of the names demo (content/scenes/names-demo.json): a table of made-up players, each row a
// name, a country and its flag, drawn again by the button.
#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace standard {

class NamesDemoPanel : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("names", names);
        v("countries", countries);
        v("flags", flags);
    }
    template <class M>
    void Methods(M& m) {
        m("OnClickDrawButton", &NamesDemoPanel::OnClickDrawButton);
    }

    void Start() override { OnClickDrawButton(); }
    /// Fills every row with a new name and country; a country without a flag hides the row's picture.
    void OnClickDrawButton();

    // Row k is names[k], countries[k], flags[k]; rows beyond the shortest list are left alone.
    std::vector<platform::Text*> names;
    std::vector<platform::Text*> countries;
    std::vector<platform::Image*> flags;
};

}  // namespace standard
