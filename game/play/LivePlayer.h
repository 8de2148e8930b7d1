// The live stage's player character as scripted play finds it, and which part a grip belongs to.
#pragma once

#include "game/character/BodyPart.h"

namespace platform {
class Scene;
}

namespace game {

class ActorNew;
class IKHandleUI;

class LivePlayer {
public:
    /// The live stage's player character under the scene's "MainScene" node; null without one.
    static ActorNew* Find(const platform::Scene& scene);
    /// The part whose control `grip` drives on `player`; None when it drives none of them.
    static BodyPart PartOf(const ActorNew& player, const IKHandleUI* grip);
    /// The part's name in scripts ("HandLeft").
    static std::string_view PartName(BodyPart part);
};

}  // namespace game
