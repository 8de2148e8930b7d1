#include "platform/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "platform/assets/AssetDatabase.h"
#include "platform/core/Log.h"

namespace platform {

namespace {

uint32_t Read32(std::string_view bytes, size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t Read16(std::string_view bytes, size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return uint16_t(p[0] | p[1] << 8);
}

// Loading reads this much of a file: the format and the sample chunk's header lie in it unless other
// chunks come first, and then the whole file is read.
constexpr size_t kHeadBytes = 4096;

struct WavFormat {
    int channels = 0, frequency = 0, bits = 0;
    size_t dataBytes = 0;
};

// The format of a WAV file of `fileBytes` bytes from `head`, its first bytes; `needMore` is set (and an
// empty error returned) when what decides lies past the head.
Result<WavFormat> ParseWav(const std::string& name, std::string_view head, size_t fileBytes, bool& needMore) {
    auto fail = [&name](const std::string& why) {
        return MakeError(name + ": not a usable WAV sound: " + why);
    };
    needMore = false;
    if (fileBytes > AudioClip::maxFileBytes)
        return fail("larger than " + std::to_string(AudioClip::maxFileBytes) + " bytes");
    if (head.size() < 12 || head.compare(0, 4, "RIFF") != 0 || head.compare(8, 4, "WAVE") != 0)
        return fail("no RIFF WAVE header");
    WavFormat f;
    bool haveFormat = false;
    bool haveData = false;
    // Chunks follow the header; each is padded to an even length. Sizes come from the file, so every
    // one is checked against what is left before it is used.
    for (size_t at = 12; at + 8 <= fileBytes;) {
        if (at + 8 > head.size()) return (needMore = true, Error{""});
        const uint32_t size = Read32(head, at + 4);
        const size_t body = at + 8;
        const size_t left = fileBytes - body;
        if (head.compare(at, 4, "fmt ") == 0) {
            if (size < 16 || size > left) return fail("bad format chunk");
            if (body + 16 > head.size()) return (needMore = true, Error{""});
            const uint16_t format = Read16(head, body);
            f.channels = Read16(head, body + 2);
            f.frequency = int(Read32(head, body + 4));
            f.bits = Read16(head, body + 14);
            if (format != 1) return fail("not PCM (format " + std::to_string(format) + ")");
            if (f.channels < 1 || f.channels > 2) return fail(std::to_string(f.channels) + " channels");
            if (f.frequency < 8000 || f.frequency > 192000)
                return fail("sample rate " + std::to_string(f.frequency));
            if (f.bits != 8 && f.bits != 16) return fail(std::to_string(f.bits) + "-bit samples");
            haveFormat = true;
        } else if (head.compare(at, 4, "data") == 0) {
            f.dataBytes = size <= left ? size : left;  // a truncated last chunk plays what is there
            haveData = true;
            break;
        }
        if (size > left) return fail("chunk larger than the file");
        at = body + size + (size & 1u);
    }
    if (!haveFormat) return fail("no format chunk before the samples");
    if (!haveData) return fail("no sample data");
    const size_t frameBytes = size_t(f.channels) * size_t(f.bits / 8);
    if (f.dataBytes < frameBytes) return fail("no samples");
    return f;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Make(std::string name, int channels, int frequency, int bits,
                                           size_t dataBytes) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name = std::move(name);
    clip->channels = channels;
    clip->frequency = frequency;
    const size_t frameBytes = size_t(channels) * size_t(bits / 8);
    clip->length = float(double(dataBytes / frameBytes) / double(frequency));
    return clip;
}

Result<std::shared_ptr<AudioClip>> AudioClip::FromWav(std::string name, std::string bytes) {
    bool needMore = false;
    Result<WavFormat> f = ParseWav(name, bytes, bytes.size(), needMore);
    if (!f) return Error{f.ErrorMessage()};
    std::shared_ptr<AudioClip> clip = Make(std::move(name), f->channels, f->frequency, f->bits, f->dataBytes);
    clip->bytes = std::move(bytes);
    return clip;
}

Result<std::shared_ptr<AudioClip>> AudioClip::Load(std::string_view name) {
    std::string file(name);
    if (std::filesystem::path(file).extension().empty()) file += ".wav";
    // The name comes from content: read through the checked asset path (plain name, inside content/).
    // Only the header is read now; the samples when a device first plays the clip (a silent run never).
    size_t fileBytes = 0;
    Result<std::string> head = AssetDatabase::ReadAssetHead(file, "", kHeadBytes, fileBytes);
    if (!head) return MakeError(head.ErrorMessage());
    bool needMore = false;
    Result<WavFormat> f = ParseWav(file, head.Value(), fileBytes, needMore);
    if (needMore) {
        Result<std::string> bytes = AssetDatabase::ReadAsset(file);
        if (!bytes) return MakeError(bytes.ErrorMessage());
        return FromWav(file, std::move(bytes).Value());
    }
    if (!f) return Error{f.ErrorMessage()};
    std::shared_ptr<AudioClip> clip = Make(file, f->channels, f->frequency, f->bits, f->dataBytes);
    clip->file = file;
    return clip;
}

AudioClip::~AudioClip() {
    if (chunk) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk));
}

void* AudioClip::MixerChunk() {
    if (chunkTried) return chunk;
    chunkTried = true;
    if (bytes.empty() && !file.empty()) {
        Result<std::string> read = AssetDatabase::ReadAsset(file);
        if (!read) {
            LogWarning("audio: " + name + ": the sound cannot be read: " + read.ErrorMessage());
            return nullptr;
        }
        bytes = std::move(read).Value();
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    chunk = source ? Mix_LoadWAV_RW(source, 1) : nullptr;
    if (!chunk) LogWarning("audio: " + name + ": the mixer cannot read the sound: " + Mix_GetError());
    return chunk;
}

}  // namespace platform
