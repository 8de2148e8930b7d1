// The sound output shared by every source and pool: SDL2_mixer on the machine's audio device, or, when
// there is none (a server, CI), a silent device. Both keep the same bookkeeping, so what plays, for how
// long and when it ends is the same whether or not anything is heard. Main thread only.
#pragma once

#include <string>

namespace platform {

class AudioClip;

class AudioDevice {
public:
    /// Mixer channels shared out to sources and pool streams.
    static constexpr int channelCount = 32;

    /// True when sounds are not heard (no device, or UseSilent). Opens the device on first use.
    static bool IsSilent();
    /// Uses the silent device from now on (tests, --headless); says so once in the log with `reason`.
    static void UseSilent(const std::string& reason);
    /// Closes the device; the next use opens it again (and says again if it is silent).
    static void Close();
    /// The clock sounds are timed by: real seconds since the engine started.
    static double Now();

    /// A free mixer channel, or -1 when all are taken (logged).
    static int AcquireChannel();
    static void ReleaseChannel(int channel);
    /// Starts `clip` on `channel` for 1 + `repeats` passes (-1: forever) at `volume` 0..1; a silent device
    /// leaves the timing to its callers' clocks.
    static void Play(int channel, AudioClip& clip, int repeats, float volume);
    static void Halt(int channel);
    static void SetVolume(int channel, float volume);
};

}  // namespace platform
