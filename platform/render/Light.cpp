/*
 * Keeps the list of enabled lights, from which Current picks the front one.
 */
#include "platform/render/Light.h"

#include "platform/render/RegisteredList.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {
namespace {

RegisteredList<Light>& Lights() {
    static RegisteredList<Light> list;
    return list;
}

}  // namespace

Light* Light::Current() {
    return Lights().Items().empty() ? nullptr : Lights().Items().front();
}

void Light::OnEnable() {
    Lights().Add(this);
}
void Light::OnDisable() {
    Lights().Remove(this);
}
// Removes again, so a light destroyed without OnDisable leaves no dangling pointer; a second
// removal does nothing.
Light::~Light() {
    Lights().Remove(this);
}

}  // namespace platform

REGISTER_COMPONENT(platform::Light, Behaviour)
