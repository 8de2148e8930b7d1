/*
 * Shows, rewinds and plays the wipe, passes the next press on to NextButtonAction, and hides the
 * node.
 */
#include "game/flow/IrisOverlay.h"

#include "platform/anim/Animation.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"

namespace game {

void IrisOverlay::OnCreate() {
    anim = GetComponent<platform::Animation>();
}

void IrisOverlay::PlayAni() {
    PlayWipe();
}

void IrisOverlay::PlayWipe() {
    GetNode().SetActive(true);
    // Without an animation the overlay still shows, only unanimated.
    if (!anim) return;
    anim->Rewind();
    anim->Play();
}

void IrisOverlay::Next() {
    NextButtonAction();
}

void IrisOverlay::Hide() {
    GetNode().SetActive(false);
}

}  // namespace game

REGISTER_COMPONENT(game::IrisOverlay, Behaviour)
