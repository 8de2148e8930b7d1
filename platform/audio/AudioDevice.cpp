#include "platform/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <array>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/time/Time.h"

namespace platform {

namespace {

struct Device {
    bool opened = false;  // tried
    bool silent = true;
    std::array<bool, AudioDevice::channelCount> used{};
};

Device& TheDevice() {
    static Device device;
    return device;
}

void SaySilent(Device& device, const std::string& reason) {
    device.opened = true;
    device.silent = true;
    Log("audio: no audio device (" + reason + "); sounds keep their timing but are not heard");
}

// The ALSA library prints its own diagnostics to stderr while SDL probes for a device ("cannot find card
// '0'" and a dozen more on a machine without one), though SDL reports the outcome itself. Its error
// handler is global to the library, so it is set to a silent one before SDL loads the library (the same
// mapping is then shared). Without the library there is nothing to silence.
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsaLibrary() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(&IgnoreAlsaMessage);
    // Kept mapped: closing it would drop the handler before SDL opens it again.
}

Device& Opened() {
    Device& device = TheDevice();
    if (device.opened) return device;
    SilenceAlsaLibrary();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SaySilent(device, SDL_GetError());
        return device;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        std::string reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SaySilent(device, reason);
        return device;
    }
    Mix_AllocateChannels(AudioDevice::channelCount);
    device.opened = true;
    device.silent = false;
    return device;
}

int MixerVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

bool AudioDevice::IsSilent() {
    return Opened().silent;
}

void AudioDevice::UseSilent(const std::string& reason) {
    Device& device = TheDevice();
    if (device.opened && device.silent) return;
    Close();
    SaySilent(device, reason);
}

void AudioDevice::Close() {
    Device& device = TheDevice();
    if (device.opened && !device.silent) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    device.opened = false;
    device.silent = true;
}

double AudioDevice::Now() {
    return Time::realtimeSinceStartup;
}

int AudioDevice::AcquireChannel() {
    Device& device = Opened();
    for (int i = 0; i < channelCount; ++i) {
        if (!device.used[size_t(i)]) {
            device.used[size_t(i)] = true;
            return i;
        }
    }
    LogWarning("audio: all " + std::to_string(channelCount) +
               " channels are in use; the sound is not played");
    return -1;
}

void AudioDevice::ReleaseChannel(int channel) {
    if (channel < 0 || channel >= channelCount) return;
    Halt(channel);
    TheDevice().used[size_t(channel)] = false;
}

void AudioDevice::Play(int channel, AudioClip& clip, int repeats, float volume) {
    Device& device = Opened();
    if (device.silent || channel < 0) return;
    auto* chunk = static_cast<Mix_Chunk*>(clip.MixerChunk());
    if (!chunk) return;
    Mix_Volume(channel, MixerVolume(volume));
    if (Mix_PlayChannel(channel, chunk, repeats < 0 ? -1 : repeats) < 0)
        LogWarning("audio: " + clip.Name() + ": cannot play: " + Mix_GetError());
}

void AudioDevice::Halt(int channel) {
    Device& device = TheDevice();
    if (!device.opened || device.silent || channel < 0) return;
    Mix_HaltChannel(channel);
}

void AudioDevice::SetVolume(int channel, float volume) {
    Device& device = TheDevice();
    if (!device.opened || device.silent || channel < 0) return;
    Mix_Volume(channel, MixerVolume(volume));
}

}  // namespace platform
