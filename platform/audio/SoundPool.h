// A pool of short sounds for low-latency effects: load files once, then play them on up to a fixed
// number of streams at once. Ids are positive; 0 means failure (logged). A play when every stream is
// busy takes the stream of the lowest priority that started first.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace platform {

class SoundPool {
public:
    /// A pool of `maxStreams` (at least 1) simultaneous streams.
    explicit SoundPool(int maxStreams);
    ~SoundPool();
    SoundPool(const SoundPool&) = delete;
    SoundPool& operator=(const SoundPool&) = delete;

    int MaxStreams() const { return int(streams.size()); }

    /// Loads content file `path` (relative to the content folder, forward slashes); the file id, or 0.
    int Load(std::string_view path);
    /// Plays a loaded file once (`loop` 0), `loop` extra times, or forever (-1); volumes 0..1, a negative
    /// right volume meaning "as left". `rate` is played as 1. The stream id, or 0 for an unknown file.
    int Play(int fileId, float leftVolume, float rightVolume, int priority, int loop, float rate);
    /// Sets a stream's volume (a negative right volume: as left); unknown or ended streams are ignored.
    void SetVolume(int streamId, float leftVolume, float rightVolume);
    /// Stops a stream; a finished stream or an id that names none is harmless.
    void Stop(int streamId);
    /// True while the stream sounds.
    bool IsPlaying(int streamId) const;
    /// Streams sounding now.
    int PlayingCount() const;
    /// The volume a stream was last given (left); -1 for a stream that does not play.
    float StreamVolume(int streamId) const;
    /// The file a stream plays; 0 for a stream that does not play.
    int StreamFile(int streamId) const;

private:
    struct Stream {
        int id = 0;
        int file = 0;
        int channel = -1;
        int priority = 0;
        int loop = 0;
        double startTime = 0;
        float length = 0;
        float volume = 1;
        bool active = false;
    };
    bool Sounding(const Stream& stream) const;
    Stream* Find(int streamId);
    const Stream* Find(int streamId) const;

    std::vector<std::shared_ptr<AudioClip>> files;  // file id n is files[n - 1]
    std::vector<Stream> streams;
    int nextStreamId = 1;
};

}  // namespace platform
