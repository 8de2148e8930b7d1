// Counts the number shown in a UI text towards a new value: prefix + digits + postfix.
#pragma once

#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/time/Routine.h"

namespace platform {
class Text;
}

namespace standard {

class UINumberAnimation : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("useRealTime", useRealTime);
        v("animTime", animTime);
        v("delayTime", delayTime);
        v("text", text);
        v("prefix", prefix);
        v("postfix", postfix);
        v("number", number);
    }

    void OnCreate() override;
    /// Stops any count, stores the three values and shows them at once.
    void Init(int number, std::string prefix = {}, std::string postfix = {});
    /// Counts from the number shown now to `toNumber` (after delayTime of scaled time), cancelling a
    /// count in progress.
    void StartAnimation(int toNumber);
    /// Switches the text's best-fit sizing on or off.
    void SetBestFit(bool value);

    int Number() const { return number; }

    /// Count on real time (else scaled).
    bool useRealTime = true;
    /// Seconds of one count.
    float animTime = 0.2f;
    /// Seconds of scaled time before the count starts; 0 waits not at all.
    float delayTime = 0;
    platform::Text* text = nullptr;
    std::string prefix;
    std::string postfix;
    int number = 0;

private:
    platform::Routine CountRoutine(int toNumber);
    void Redraw();

    std::string stringBuilder;  // reused so a count does not allocate every frame
    platform::RoutineHandle animateRoutine;
};

}  // namespace standard
