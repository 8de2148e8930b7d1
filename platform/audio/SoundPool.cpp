/*
 * Maps file ids to shared clips and stream ids to a fixed set of streams, each tied to one mixer
 * channel for the pool's life. Play picks a stream, gives it a new id and records its start time,
 * length and loop count. The other calls look the id up through Find, which accepts only a stream
 * that still sounds by the device clock, so nothing has to mark a stream as finished.
 */
#include "platform/audio/SoundPool.h"

#include <algorithm>

#include "platform/assets/AssetDatabase.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"

namespace platform {

// A size of 0 or less becomes 1. When the mixer has no channel left, the stream keeps channel -1:
// it is still timed and counted as playing, but not heard.
SoundPool::SoundPool(int maxStreams) : streams(size_t(std::max(1, maxStreams))) {
    for (Stream& stream : streams) stream.channel = AudioDevice::AcquireChannel();
}

SoundPool::~SoundPool() {
    for (Stream& stream : streams) AudioDevice::ReleaseChannel(stream.channel);
}

int SoundPool::Load(std::string_view path) {
    // Through the asset cache, by the name sound fields use ("sounds/ring" for sounds/ring.wav), so a
    // file both a pool and a field name is read and held once.
    std::string_view name = path;
    if (name.ends_with(".wav")) name.remove_suffix(4);
    Result<std::shared_ptr<AudioClip>> clip = AssetDatabase::Load<AudioClip>(name);
    if (!clip) {
        LogWarning("sound pool: " + clip.ErrorMessage());
        return 0;
    }
    files.push_back(std::move(clip).Value());
    return int(files.size());
}

// A loop of 2 on a 0.5 s clip means three passes, so the stream counts as sounding for 1.5 s;
// active stays set after that, and only the time tells.
bool SoundPool::Sounding(const Stream& stream) const {
    if (!stream.active) return false;
    if (stream.loop < 0) return true;
    return AudioDevice::Now() - stream.startTime < double(stream.length) * double(stream.loop + 1);
}

SoundPool::Stream* SoundPool::Find(int streamId) {
    if (streamId <= 0) return nullptr;
    for (Stream& stream : streams)
        if (stream.id == streamId && Sounding(stream)) return &stream;
    return nullptr;
}

const SoundPool::Stream* SoundPool::Find(int streamId) const {
    return const_cast<SoundPool*>(this)->Find(streamId);
}

int SoundPool::Play(int fileId, float leftVolume, float rightVolume, int priority, int loop, float rate) {
    (void)rightVolume;  // the mixer's channels are mono-volumed: left sets both
    (void)rate;
    if (fileId <= 0 || fileId > int(files.size())) {
        LogWarning("sound pool: no sound loaded as file id " + std::to_string(fileId));
        return 0;
    }
    // A free stream, else the one of lowest priority that started first.
    Stream* chosen = nullptr;
    // The new sound's own priority is not compared, so it gets a stream even when all the busy
    // ones rank higher. With priorities 2, 1, 1 started at 0, 5 and 3 s, the third is taken.
    for (Stream& stream : streams) {
        if (!Sounding(stream)) {
            chosen = &stream;
            break;
        }
        if (!chosen || stream.priority < chosen->priority ||
            (stream.priority == chosen->priority && stream.startTime < chosen->startTime))
            chosen = &stream;
    }
    if (!chosen) return 0;  // a pool always has a stream; this keeps the analyser sure of it
    if (Sounding(*chosen)) AudioDevice::Halt(chosen->channel);
    AudioClip& clip = *files[size_t(fileId - 1)];
    // A new id for each play makes the id of a replaced sound stale, so its holder can't stop or
    // change the new one.
    chosen->id = nextStreamId++;
    chosen->file = fileId;
    chosen->priority = priority;
    chosen->loop = loop < 0 ? -1 : loop;
    chosen->startTime = AudioDevice::Now();
    chosen->length = clip.Length();
    chosen->volume = std::clamp(leftVolume, 0.0f, 1.0f);
    chosen->active = true;
    AudioDevice::Play(chosen->channel, clip, chosen->loop, chosen->volume);
    return chosen->id;
}

void SoundPool::SetVolume(int streamId, float leftVolume, float rightVolume) {
    (void)rightVolume;
    Stream* stream = Find(streamId);
    if (!stream) return;
    stream->volume = std::clamp(leftVolume, 0.0f, 1.0f);
    AudioDevice::SetVolume(stream->channel, stream->volume);
}

void SoundPool::Stop(int streamId) {
    Stream* stream = Find(streamId);
    if (!stream) return;
    stream->active = false;
    AudioDevice::Halt(stream->channel);
}

bool SoundPool::IsPlaying(int streamId) const {
    return Find(streamId) != nullptr;
}

int SoundPool::PlayingCount() const {
    return int(
        std::count_if(streams.begin(), streams.end(), [this](const Stream& s) { return Sounding(s); }));
}

// -1 can't be mistaken for a muted stream, whose volume is 0.
float SoundPool::StreamVolume(int streamId) const {
    const Stream* stream = Find(streamId);
    return stream ? stream->volume : -1.0f;
}

}  // namespace platform

namespace platform {

int SoundPool::StreamFile(int streamId) const {
    const Stream* stream = Find(streamId);
    return stream ? stream->file : 0;
}

}  // namespace platform
