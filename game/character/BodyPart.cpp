/*
 * Gives each part the fragment of a handle node's name that ActorNew::GetControl searches for.
 * With the empty default, that search returns the first control that has a handle.
 */
#include "game/character/BodyPart.h"

namespace game {

std::string_view BodyPartHandleText(BodyPart part) {
    switch (part) {
        case BodyPart::Body:
            return "Root";
        case BodyPart::Head:
            return "Head";
        case BodyPart::UpperBody:
            return "UpperBody";
        case BodyPart::HandLeft:
            return "Wrist_L";
        case BodyPart::HandRight:
            return "Wrist_R";
        case BodyPart::FootLeft:
            return "Ankle_L";
        case BodyPart::FootRight:
            return "Ankle_R";
        default:
            return "";
    }
}

}  // namespace game
