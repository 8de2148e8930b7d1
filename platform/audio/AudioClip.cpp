#include "platform/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <cstring>
#include <filesystem>

#include "platform/assets/AssetDatabase.h"
#include "platform/core/Log.h"

namespace platform {

namespace {

uint32_t Read32(const std::string& bytes, size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t Read16(const std::string& bytes, size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return uint16_t(p[0] | p[1] << 8);
}

}  // namespace

Result<std::shared_ptr<AudioClip>> AudioClip::FromWav(std::string name, std::string bytes) {
    auto fail = [&name](const std::string& why) {
        return MakeError(name + ": not a usable WAV sound: " + why);
    };
    if (bytes.size() > maxFileBytes) return fail("larger than " + std::to_string(maxFileBytes) + " bytes");
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return fail("no RIFF WAVE header");
    int channels = 0, frequency = 0, bits = 0;
    bool haveFormat = false;
    size_t dataBytes = 0;
    bool haveData = false;
    // Chunks follow the header; each is padded to an even length. Sizes come from the file, so every
    // one is checked against what is left before it is used.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = Read32(bytes, at + 4);
        const size_t body = at + 8;
        const size_t left = bytes.size() - body;
        if (bytes.compare(at, 4, "fmt ") == 0) {
            if (size < 16 || size > left) return fail("bad format chunk");
            const uint16_t format = Read16(bytes, body);
            channels = Read16(bytes, body + 2);
            frequency = int(Read32(bytes, body + 4));
            bits = Read16(bytes, body + 14);
            if (format != 1) return fail("not PCM (format " + std::to_string(format) + ")");
            if (channels < 1 || channels > 2) return fail(std::to_string(channels) + " channels");
            if (frequency < 8000 || frequency > 192000)
                return fail("sample rate " + std::to_string(frequency));
            if (bits != 8 && bits != 16) return fail(std::to_string(bits) + "-bit samples");
            haveFormat = true;
        } else if (bytes.compare(at, 4, "data") == 0) {
            dataBytes = size <= left ? size : left;  // a truncated last chunk plays what is there
            haveData = true;
            break;
        }
        if (size > left) return fail("chunk larger than the file");
        at = body + size + (size & 1u);
    }
    if (!haveFormat) return fail("no format chunk before the samples");
    if (!haveData) return fail("no sample data");
    const size_t frameBytes = size_t(channels) * size_t(bits / 8);
    if (dataBytes < frameBytes) return fail("no samples");

    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name = std::move(name);
    clip->bytes = std::move(bytes);
    clip->channels = channels;
    clip->frequency = frequency;
    clip->length = float(double(dataBytes / frameBytes) / double(frequency));
    return clip;
}

Result<std::shared_ptr<AudioClip>> AudioClip::Load(std::string_view name) {
    std::string file(name);
    if (std::filesystem::path(file).extension().empty()) file += ".wav";
    // The name comes from content: read through the checked asset path (plain name, inside content/).
    Result<std::string> bytes = AssetDatabase::ReadAsset(file);
    if (!bytes) return MakeError(bytes.ErrorMessage());
    return FromWav(file, std::move(bytes).Value());
}

AudioClip::~AudioClip() {
    if (chunk) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk));
}

void* AudioClip::MixerChunk() {
    if (chunkTried) return chunk;
    chunkTried = true;
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    chunk = source ? Mix_LoadWAV_RW(source, 1) : nullptr;
    if (!chunk) LogWarning("audio: " + name + ": the mixer cannot read the sound: " + Mix_GetError());
    return chunk;
}

}  // namespace platform
