#include "platform/anim/ClipPlayer.h"

#include <algorithm>
#include <cmath>

namespace platform {

ClipPlayer::StepResult ClipPlayer::Start(ClipBinding* newBinding) {
    binding = newBinding;
    elapsed = 0;
    atStart = true;
    ++serial;
    return Advance(0);
}

void ClipPlayer::Stop() {
    binding = nullptr;
    elapsed = 0;
    atStart = true;
    ++serial;
}

void ClipPlayer::Rewind(bool sample) {
    elapsed = 0;
    atStart = true;
    ++serial;
    if (sample) Sample();
}

void ClipPlayer::SetTime(float seconds) {
    elapsed = std::max(0.0, double(seconds));
    atStart = elapsed == 0;
    ++serial;
}

void ClipPlayer::Sample() {
    if (binding) binding->Sample(ClipTime());
}

ClipPlayer::StepResult ClipPlayer::Advance(float seconds) {
    if (!binding) return StepResult::Ended;
    const AnimationClip& clip = binding->Clip();
    double from = elapsed;
    bool includeFrom = atStart;
    elapsed += std::max(0.0f, seconds);
    atStart = false;
    const std::uint32_t mine = serial;
    Sample();
    // An active track can switch off the animating component itself, which stops it.
    if (serial != mine || !FireEvents(from, elapsed, includeFrom)) return StepResult::Changed;
    if (clip.wrapMode == WrapMode::Once && elapsed >= clip.length) return StepResult::Ended;
    // Looping playheads drop whole cycles so that time keeps its precision; ReachedEnd stays true.
    double cycle = clip.wrapMode == WrapMode::Loop       ? clip.length
                   : clip.wrapMode == WrapMode::PingPong ? 2.0 * clip.length
                                                         : 0.0;
    if (cycle > 0 && elapsed >= 2 * cycle) elapsed -= cycle * (std::floor(elapsed / cycle) - 1);
    return StepResult::Playing;
}

bool ClipPlayer::FireEvents(double from, double to, bool includeFrom) {
    const AnimationClip& clip = binding->Clip();
    const auto& events = clip.events;
    if (events.empty()) return true;
    const std::uint32_t mine = serial;
    auto crosses = [&](double at) { return (at > from || (includeFrom && at >= from)) && at <= to; };
    double length = clip.length;
    bool loops = clip.wrapMode == WrapMode::Loop || clip.wrapMode == WrapMode::PingPong;
    if (!loops || length <= 0) {
        for (std::size_t i = 0; i < events.size(); ++i) {
            if (!crosses(events[i].time)) continue;
            binding->Fire(i);
            if (serial != mine) return false;
        }
        return true;
    }
    double firstPass = std::floor(from / length), lastPass = std::floor(to / length);
    if (lastPass - firstPass > kMaxPassesPerStep) {
        firstPass = lastPass - kMaxPassesPerStep;
        from = firstPass * length;
        includeFrom = true;
    }
    for (double pass = firstPass; pass <= lastPass; ++pass) {
        bool backward = clip.wrapMode == WrapMode::PingPong && std::fmod(pass, 2.0) != 0;
        double start = pass * length;
        for (std::size_t n = 0; n < events.size(); ++n) {
            std::size_t i = backward ? events.size() - 1 - n : n;
            double at = start + (backward ? length - events[i].time : events[i].time);
            if (!crosses(at)) continue;
            binding->Fire(i);
            if (serial != mine) return false;
        }
    }
    return true;
}

}  // namespace platform
