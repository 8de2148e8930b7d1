// A pressable control: tints its target graphic by state (normal, pressed, disabled) and raises its click
// listeners when a press and release land on it while it is interactable.
#pragma once

#include "platform/core/Action.h"
#include "platform/core/Color.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/PointerClickHandler.h"
#include "platform/ui/PointerPressedHandler.h"
#include "platform/ui/PointerReleasedHandler.h"

namespace platform {

class Graphic;

class Button : public Behaviour,
               public PointerPressedHandler,
               public PointerReleasedHandler,
               public PointerClickHandler {
public:
    template <class V>
    void Fields(V& v) {
        v("interactable", interactable);
        v("targetGraphic", targetGraphic);
        v("normalColor", normalColor);
        v("pressedColor", pressedColor);
        v("disabledColor", disabledColor);
        v("onClick", onClick);
    }

    /// Own flag and every canvas group above allow interaction.
    bool IsInteractable() const;
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    /// Held down by the pointer right now.
    bool IsPressed() const { return pressed; }

    /// Click listeners, raised in subscription order.
    Action<> onClick;
    /// Graphic tinted by state; the graphic on the button's node when not set.
    Graphic* targetGraphic = nullptr;
    Color normalColor = Color::White();
    Color pressedColor{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1};
    Color disabledColor{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 0.5f};

    void OnPointerPressed(const PointerEventData& eventData) override;
    void OnPointerReleased(const PointerEventData& eventData) override;
    void OnPointerClick(const PointerEventData& eventData) override;

    void OnCreate() override;
    void OnEnable() override { ApplyState(true); }
    void OnDisable() override;
    void Update() override { ApplyState(false); }

private:
    enum class State { Normal, Pressed, Disabled };
    // Tints the target on a state change only, so code that paints the target itself keeps its colour
    // until the state changes again.
    void ApplyState(bool force);

    bool interactable = true;
    bool pressed = false;
    State shown = State::Normal;
};

}  // namespace platform
