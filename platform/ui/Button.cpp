/*
 * Turns pointer events and interactability into a tint and click callbacks. Handlers change flags,
 * then ApplyState derives the state from them and paints the target. The header's per-frame Update
 * calls ApplyState too, so a change in a canvas group above shows up without notification.
 */
#include "platform/ui/Button.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace platform {

bool Button::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(GetNode());
}

void Button::SetInteractable(bool value) {
    interactable = value;
    if (!value) pressed = false;
    ApplyState(false);
}

void Button::OnCreate() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Button::OnDisable() {
    pressed = false;
    ApplyState(true);
}

void Button::ApplyState(bool force) {
    // Disabled outranks pressed: a held button whose group blocks interaction shows disabledColor,
    // then pressedColor again if the group reopens before release.
    State state = !IsInteractable() ? State::Disabled : pressed ? State::Pressed : State::Normal;
    if (state == shown && !force) return;
    shown = state;
    if (!targetGraphic) return;
    targetGraphic->SetTint(state == State::Disabled  ? disabledColor
                           : state == State::Pressed ? pressedColor
                                                     : normalColor);
}

void Button::OnPointerPressed(const PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    pressed = true;
    ApplyState(false);
}

void Button::OnPointerReleased(const PointerEventData&) {
    // Not gated on interactability, so a press also ends while the button is blocked.
    pressed = false;
    ApplyState(false);
}

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace platform

REGISTER_COMPONENT(platform::Button, Behaviour)
