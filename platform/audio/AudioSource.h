// Plays one clip at a time on its own mixer channel: once, or looping until stopped.
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Behaviour.h"

namespace platform {

class AudioSource : public Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("clip", clip);
        v("loop", loop);
        v("volume", volume);
        v("playOnAwake", playOnAwake);
    }

    ~AudioSource() override;

    /// Starts the clip from its beginning (restarting it when it plays); nothing without a clip.
    void Play();
    /// Stops at once; stopping a source that does not play is harmless.
    void Stop();
    /// True from Play until Stop, or until the clip's length has passed when not looping.
    bool IsPlaying() const;
    /// Looping applies from the next Play (a loop that sounds keeps looping until Stop).
    void SetLoop(bool value);
    bool Loop() const { return loop; }
    /// 0..1 (clamped), applied at once.
    void SetVolume(float value);
    float Volume() const { return volume; }

    void OnCreate() override;
    void OnDisable() override;
    bool HasFrameHooks() const override { return false; }

    std::shared_ptr<AudioClip> clip;

private:
    bool loop = false;
    float volume = 1;
    bool playOnAwake = false;
    int channel = -1;
    // What is playing, by the device clock: a one-shot ends at startTime + its clip's length.
    std::shared_ptr<AudioClip> playing;
    double startTime = 0;
    bool playingLoops = false;
};

}  // namespace platform
