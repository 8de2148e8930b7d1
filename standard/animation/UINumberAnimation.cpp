/*
 * Moves a number from its present value to a target and rewrites a text component on the way. Each
 * step stores the interpolated value in `number` before Redraw builds the string, so a count
 * started midway through another continues from the value last shown.
 */
#include "standard/animation/UINumberAnimation.h"

#include <charconv>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"
#include "standard/util/BehaviourExtensions.h"

namespace standard {

void UINumberAnimation::OnCreate() {
    if (!text) text = GetComponent<platform::Text>();
}

void UINumberAnimation::Init(int value, std::string newPrefix, std::string newPostfix) {
    StopAllRoutines();
    animateRoutine.Reset();
    number = value;
    prefix = std::move(newPrefix);
    postfix = std::move(newPostfix);
    Redraw();
}

void UINumberAnimation::StartAnimation(int toNumber) {
    BehaviourExtensions::RestartRoutine(*this, animateRoutine, CountRoutine(toNumber));
}

void UINumberAnimation::SetBestFit(bool value) {
    if (text) text->SetResizeTextForBestFit(value);
}

platform::Routine UINumberAnimation::CountRoutine(int toNumber) {
    // Saved because `number` changes during the loop. From 10 to 20, half the time gives 15.
    const double start = number;
    if (delayTime != 0) co_await platform::WaitForSeconds{delayTime};
    for (float t = 0; t < animTime;
         t += useRealTime ? platform::Time::unscaledDeltaTime : platform::Time::deltaTime) {
        // Truncation towards zero keeps every value shown between the two ends.
        number = int(start + (double(toNumber) - start) * (t / animTime));
        Redraw();
        co_await platform::NextFrame{};
    }
    // Progress stays below 1 in the loop, so the exact target is set here; with an animTime of 0
    // this is the only redraw.
    number = toNumber;
    Redraw();
}

void UINumberAnimation::Redraw() {
    if (!text) return;
    char digits[16];
    // No terminator is written, so `end` marks the length. A 32-bit int needs at most 11
    // characters, sign included.
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, number);
    stringBuilder.assign(prefix);
    stringBuilder.append(digits, end);
    stringBuilder.append(postfix);
    text->SetText(stringBuilder);
}

}  // namespace standard

REGISTER_COMPONENT(standard::UINumberAnimation, Behaviour)
