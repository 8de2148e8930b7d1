/*
 * Registers a type that adds nothing to IrisOverlay, so the base's wipe plays unchanged.
 */
#include "game/flow/IrisFailed.h"

#include "platform/anim/Animation.h"
#include "platform/scene/ComponentRegistry.h"

REGISTER_COMPONENT(game::IrisFailed, game::IrisOverlay)
