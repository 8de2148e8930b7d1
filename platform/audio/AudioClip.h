// A sound held whole in memory: a PCM WAV file (8- or 16-bit, mono or stereo) under content/. A clip
// loaded from content reads the file's header at load and its samples when a device first plays it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Result.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

class AudioClip {
public:
    /// Largest sound file read: short effects and loops are far smaller.
    static constexpr size_t maxFileBytes = 8u << 20;

    /// Reads content file `name`'s header (".wav" added when it has no extension); errors name the file.
    static Result<std::shared_ptr<AudioClip>> Load(std::string_view name);
    /// A clip from a WAV file's bytes; `name` names it in messages.
    static Result<std::shared_ptr<AudioClip>> FromWav(std::string name, std::string bytes);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return name; }
    /// Seconds the clip plays once.
    float Length() const { return length; }
    int Frequency() const { return frequency; }
    int Channels() const { return channels; }

    /// The mixer's copy of the sound, made on first use on a real device (null on failure, logged).
    void* MixerChunk();

private:
    AudioClip() = default;
    static std::shared_ptr<AudioClip> Make(std::string name, int channels, int frequency, int bits,
                                           size_t dataBytes);
    std::string name;
    std::string file;   // the content file the samples are read from at first play; empty when held
    std::string bytes;  // the whole file, once read
    float length = 0;
    int frequency = 0;
    int channels = 0;
    void* chunk = nullptr;
    bool chunkTried = false;
};

/// Clip fields are written in files as asset names ("sounds/ring").
template <>
struct FieldTraits<std::shared_ptr<AudioClip>> {
    static FieldType Make() { return CustomFieldType<std::shared_ptr<AudioClip>>("AudioClip"); }
};

}  // namespace platform
