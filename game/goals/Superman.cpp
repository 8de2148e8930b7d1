/*
 * Flies the posed character upwards and recycles the scenery around it. Init resets the cape and
 * the background pieces; StartCheckPose then launches two endless routines, one driving the body
 * and feet, the other moving the pieces, both paced by physics steps. They meet in this node's
 * height, which the flight raises and the wrap reads.
 */
#include "game/goals/Superman.h"

#include <algorithm>

#include "game/character/ActorNew.h"
#include "game/character/IKControl.h"
#include "platform/core/Log.h"
#include "platform/physics/Cloth.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "standard/util/TimeExtensions.h"

namespace game {

using platform::vec3;

void Superman::FillHeights() {
    backgroundHeights = {7, 17, 27};
}

void Superman::OnCreate() {
    body = GetComponent<platform::Rigidbody>();
    actor = GetComponentInParent<ActorNew>();
    FillHeights();
}

void Superman::Init() {
    if (cape) {
        // Off and on again: the cloth starts over from its rest shape.
        cape->GetNode().SetActive(false);
        cape->GetNode().SetActive(true);
    }
    FillHeights();
    // Pieces beyond the listed heights keep their place, and only y is reset on the others.
    std::size_t count = std::min(backgrounds.size(), backgroundHeights.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (!backgrounds[i]) continue;
        vec3 p = backgrounds[i]->Position();
        backgrounds[i]->SetPosition(vec3(p.x, backgroundHeights[i], p.z));
    }
}

void Superman::StartCheckPose() {
    StartRoutine(FlyRoutine());
    StartRoutine(BackgroundRoutine());
    footLeftControl = actor ? actor->GetControl(BodyPart::FootLeft) : nullptr;
    footRightControl = actor ? actor->GetControl(BodyPart::FootRight) : nullptr;
    if (footLeftControl && footLeftControl->handle) footLeftPosition = footLeftControl->handle->Position();
    if (footRightControl && footRightControl->handle)
        footRightPosition = footRightControl->handle->Position();
}

platform::Routine Superman::FlyRoutine() {
    if (body) {
        // Gravity goes off before physics takes over the body, so it never pulls on the climb.
        body->SetUseGravity(false);
        body->SetKinematic(false);
    }
    vec3 flyVelocity = platform::kVec3Up * kFlySpeed;
    // This wait lets StartCheckPose finish recording the feet before the loop first writes them
    // back.
    co_await standard::TimeExtensions::PhysicsStepWait();
    while (true) {
        if (body) {
            // Set anew at each step, so a collision cannot slow or turn the climb for good.
            body->SetVelocity(flyVelocity);
            body->SetAngularVelocity(platform::kVec3Zero);
        }
        if (footLeftControl && footLeftControl->handle)
            footLeftControl->handle->SetPosition(footLeftPosition);
        if (footRightControl && footRightControl->handle)
            footRightControl->handle->SetPosition(footRightPosition);
        co_await standard::TimeExtensions::PhysicsStepWait();
    }
}

platform::Routine Superman::BackgroundRoutine() {
    co_await standard::TimeExtensions::PhysicsStepWait();
    while (true) {
        float y = GetNode().Position().y;
        std::size_t count = std::min(backgrounds.size(), backgroundHeights.size());
        // Three pieces 10 apart fill the 30 of one wrap, so the spacing holds: the piece at 7
        // jumps to 37 once the character reaches 22, landing 10 above the one at 27.
        for (std::size_t i = 0; i < count; ++i)
            if (backgrounds[i] && y >= backgrounds[i]->Position().y + kWrapHeight)
                backgrounds[i]->Translate(vec3(0, kWrapStep, 0));
        co_await standard::TimeExtensions::PhysicsStepWait();
    }
}

}  // namespace game

REGISTER_COMPONENT(game::Superman, Behaviour)
