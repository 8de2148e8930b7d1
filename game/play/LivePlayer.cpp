/*
 * Follows the links from the tagged node to the world's player, giving null at the first one
 * missing, and finds a grip's part by comparing it with the grip of each control. It keeps no
 * state.
 */
#include "game/play/LivePlayer.h"

#include "game/character/ActorNew.h"
#include "game/character/IKControl.h"
#include "game/flow/MainScene.h"
#include "game/flow/World.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace game {

ActorNew* LivePlayer::Find(const platform::Scene& scene) {
    platform::Node* root = scene.FindWithTag("MainScene");
    MainScene* main = root ? root->GetComponent<MainScene>() : nullptr;
    return main && main->world ? main->world->GetPlayerActor() : nullptr;
}

BodyPart LivePlayer::PartOf(const ActorNew& player, const IKHandleUI* grip) {
    if (!grip) return BodyPart::None;
    // Relies on the parts from Body to FootRight having consecutive values; a part without a
    // control is passed over.
    for (int p = int(BodyPart::Body); p <= int(BodyPart::FootRight); ++p)
        if (IKControl* control = player.GetControl(BodyPart(p)); control && control->handleUI == grip)
            return BodyPart(p);
    return BodyPart::None;
}

std::string_view LivePlayer::PartName(BodyPart part) {
    auto names = LimberEnumNames(BodyPart{});
    auto index = static_cast<std::size_t>(part);
    return index < names.size() ? names[index] : "None";
}

}  // namespace game
