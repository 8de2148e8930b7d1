// The playhead of one bound clip: moves by a frame's seconds, fires the events it passes (each once per
// pass of the clip, all of them when one long frame passes several) and samples the tracks. Shared by
// Animation and Animator. Event handlers may start, stop or rewind the player that called them; the
// step then ends at once.
#pragma once

#include <cstdint>

#include "platform/anim/ClipBinding.h"

namespace platform {

class ClipPlayer {
public:
    enum class StepResult {
        /// The clip plays on.
        Playing,
        /// A clip that plays once reached its end (sampled exactly there).
        Ended,
        /// An event handler started, stopped or moved this player.
        Changed
    };

    /// Most passes of a looping clip whose events one step fires; a frame longer than that many passes
    /// fires the events of the last ones only.
    static constexpr int kMaxPassesPerStep = 64;

    /// Puts `binding` (may be null: nothing) at time 0, then samples it there and fires its events at 0.
    StepResult Start(ClipBinding* binding);
    /// Forgets the clip; the animated values stay where they are.
    void Stop();
    /// Back to time 0; events at 0 fire again on the next step. Samples at once when `sample`.
    void Rewind(bool sample);
    /// Moves the playhead to `seconds` (no events fire for the jump).
    void SetTime(float seconds);
    /// Moves by `seconds` (negative counts as 0), samples, then fires the events passed.
    StepResult Advance(float seconds);
    /// Writes the tracks at the current time (no events).
    void Sample();

    ClipBinding* Binding() const { return binding; }
    /// Seconds since the clip started (looping clips keep counting).
    double Elapsed() const { return elapsed; }
    /// The clip time that is shown (0 .. length).
    float ClipTime() const { return binding ? binding->Clip().WrapTime(elapsed) : 0.0f; }
    /// True once the playhead has reached the clip's end at least once.
    bool ReachedEnd() const { return binding && elapsed >= binding->Clip().length; }

private:
    /// Fires the events between the previous and the current playhead; false when a handler changed
    /// the player.
    bool FireEvents(double from, double to, bool includeFrom);

    ClipBinding* binding = nullptr;
    double elapsed = 0;
    bool atStart = true;  // events at exactly 0 are still to fire
    std::uint32_t serial = 0;
};

}  // namespace platform
