/*
 * Polls both keys once a frame for the whole list; if both go down together, Init runs after
 * StartPlay, so posing wins.
 */
#include "game/character/CharacterDemo.h"

#include "game/character/ActorNew.h"
#include "platform/app/Input.h"

namespace game {

void CharacterDemo::Update() {
    bool play = platform::Input::GetKeyDown(platform::Key::Space);
    bool reset = platform::Input::GetKeyDown(platform::Key::R);
    for (ActorNew* actor : actors) {
        if (!actor) continue;
        if (play) actor->StartPlay();
        if (reset) actor->Init();
    }
}

}  // namespace game

REGISTER_COMPONENT(game::CharacterDemo, Behaviour)
