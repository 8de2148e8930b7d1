/*
 * Hides the start-up logo after a delay: the instance registered at creation starts the timed
 * routine in Start, and destruction gives the registration up.
 */
#include "standard/ui/LogoScreen.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "standard/frame/SingleInstance.h"

namespace standard {

LogoScreen* LogoScreen::Instance = nullptr;

bool LogoScreen::Active() {
    return Instance && Instance->GetNode().ActiveInHierarchy();
}

void LogoScreen::OnCreate() {
    RegisterInstance(*this, Instance);
}

void LogoScreen::Start() {
    if (Instance == this) StartRoutine(DeactivateRoutine());
}

void LogoScreen::OnDestroy() {
    ReleaseInstance(*this, Instance);
}

platform::Routine LogoScreen::DeactivateRoutine() {
    co_await platform::WaitForSecondsRealtime{showTime};
    // Hidden before the action is raised, so handlers that ask Active() already get false.
    GetNode().SetActive(false);
    DeactivateAction.Invoke();
}

}  // namespace standard

REGISTER_COMPONENT(standard::LogoScreen, Behaviour)
