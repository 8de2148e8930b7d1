/*
 * Draws one country per row and uses it for both the text and the flag, so the two agree.
 */
#include "standard/demo/NamesDemoPanel.h"

#include <algorithm>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "standard/frame/IoGameManager.h"

namespace standard {

void NamesDemoPanel::OnClickDrawButton() {
    // Lists of 5, 5 and 4 entries fill four rows.
    size_t rows = std::min({names.size(), countries.size(), flags.size()});
    for (size_t k = 0; k < rows; ++k) {
        std::string country = IoGameManager::GetRandomCountryName();
        if (names[k]) names[k]->SetText(IoGameManager::GetRandomName());
        if (countries[k]) countries[k]->SetText(country.empty() ? "(own country not set)" : country);
        if (!flags[k]) continue;
        auto flag = IoGameManager::GetCountryFlag(country);
        // Also switches the picture back on, since an earlier draw may have hidden it.
        flags[k]->GetNode().SetActive(flag != nullptr);
        if (flag) flags[k]->SetSprite(std::move(flag));
    }
}

}  // namespace standard

REGISTER_COMPONENT(standard::NamesDemoPanel, Behaviour)
