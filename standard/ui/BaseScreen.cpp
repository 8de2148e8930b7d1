/*
 * Supplies the default way to hide a screen, which derived screens inherit or override.
 */
#include "standard/ui/BaseScreen.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"

namespace standard {

void BaseScreen::Hide() {
    GetNode().SetActive(false);
}

}  // namespace standard

REGISTER_COMPONENT(standard::BaseScreen, Behaviour)
