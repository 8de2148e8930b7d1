/*
 * Runs one sound at a time on a mixer channel taken at the first Play and kept until destruction.
 * Whether it still plays is worked out from the device clock, so a silent device gives the same
 * answer.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioDevice.h"

namespace platform {

AudioSource::~AudioSource() {
    AudioDevice::ReleaseChannel(channel);
}

void AudioSource::OnCreate() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Play() {
    if (!clip) return;
    if (channel < 0) channel = AudioDevice::AcquireChannel();
    if (channel < 0) return;
    // Holds its own reference, so assigning another clip mid-play changes neither the length
    // IsPlaying measures against nor this clip's lifetime.
    playing = clip;
    playingLoops = loop;
    startTime = AudioDevice::Now();
    AudioDevice::Play(channel, *clip, loop ? -1 : 0, volume);
}

void AudioSource::Stop() {
    if (!playing) return;
    playing.reset();
    AudioDevice::Halt(channel);
}

bool AudioSource::IsPlaying() const {
    if (!playing) return false;
    if (playingLoops) return true;
    return AudioDevice::Now() - startTime < double(playing->Length());
}

void AudioSource::SetLoop(bool value) {
    loop = value;
}

void AudioSource::SetVolume(float value) {
    volume = std::clamp(value, 0.0f, 1.0f);
    if (playing) AudioDevice::SetVolume(channel, volume);
}

REGISTER_COMPONENT(AudioSource, Behaviour)

}  // namespace platform
