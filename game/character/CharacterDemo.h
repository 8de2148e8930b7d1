// The key helper of the character demo scene: Space hands every listed character to physics, R puts
// them back into their start pose for posing. Nothing else in the game reads these keys.
#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

class ActorNew;

class CharacterDemo : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("actors", actors);
    }

    /// The characters the keys act on.
    std::vector<ActorNew*> actors;

    void Update() override;
};

}  // namespace game
