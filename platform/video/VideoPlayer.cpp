#include "platform/video/VideoPlayer.h"

#include <algorithm>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ContentChecks.h"
#include "platform/core/Log.h"
#include "platform/render/Texture.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "platform/ui/RawImage.h"
#include "platform/video/VideoDecoder.h"

namespace platform {

using detail::VideoDecoder;

struct VideoPlayer::Decoder : VideoDecoder {
    using VideoDecoder::VideoDecoder;
};

VideoPlayer::VideoPlayer() = default;

VideoPlayer::~VideoPlayer() = default;

RawImage* VideoPlayer::Target() const {
    return targetImage ? targetImage : GetComponent<RawImage>();
}

void VideoPlayer::SetUrl(std::string path) {
    Stop();
    url = std::move(path);
    failureLogged = false;
}

void VideoPlayer::Prepare() {
    if (decoder || url.empty()) return;
    decoder = std::make_unique<Decoder>(url, isLooping);
    clock = 0;
    shownTime = -1;
}

void VideoPlayer::Play() {
    Prepare();
    playing = decoder != nullptr;
}

void VideoPlayer::Pause() {
    playing = false;
}

void VideoPlayer::Stop() {
    decoder.reset();
    playing = false;
    clock = 0;
    shownTime = -1;
}

bool VideoPlayer::isPrepared() const {
    if (!decoder) return false;
    VideoDecoder::Status status = decoder->GetStatus();
    return (status == VideoDecoder::Status::Ready || status == VideoDecoder::Status::Ended) && frameTexture;
}

double VideoPlayer::time() const {
    return std::max(shownTime, 0.0);
}

int VideoPlayer::width() const {
    return frameTexture ? frameTexture->Width() : 0;
}

int VideoPlayer::height() const {
    return frameTexture ? frameTexture->Height() : 0;
}

double VideoPlayer::DecoderCpuSeconds() const {
    return decoder ? decoder->WorkerCpuSeconds() : 0;
}

const Texture* VideoPlayer::texture() const {
    return frameTexture.get();
}

void VideoPlayer::OnEnable() {
    if (playOnAwake && !url.empty()) Play();
}

void VideoPlayer::OnDisable() {
    Stop();
}

void VideoPlayer::OnDestroy() {
    Stop();
    if (RawImage* image = Target(); image && frameTexture && image->GetTexture() == frameTexture.get())
        image->SetTexture(nullptr);
}

void VideoPlayer::Update() {
    if (!decoder) return;
    VideoDecoder::Status status = decoder->GetStatus();
    if (status == VideoDecoder::Status::Opening) return;
    if (status == VideoDecoder::Status::Failed) {
        if (!failureLogged) LogError("VideoPlayer: " + url + ": " + decoder->Error());
        failureLogged = true;
        decoder.reset();
        playing = false;
        return;
    }
    decoder->SetLooping(isLooping);
    if (!frameTexture || frameTexture->Width() != decoder->Width() ||
        frameTexture->Height() != decoder->Height()) {
        // Made once per clip size, on the main thread; the frames then only swap buffers with it.
        frameTexture = std::make_unique<Texture>(decoder->Width(), decoder->Height(), std::vector<Color32>{});
        pending.assign(frameTexture->Pixels().size(), Color32(0, 0, 0, 255));
        if (RawImage* image = Target()) image->SetTexture(frameTexture.get());
    }
    if (shownTime < 0) {
        TakeDueFrames(-1);  // the first frame shows as soon as it is decoded, playing or not
        return;
    }
    if (!playing) return;
    clock += double(Time::deltaTime) * double(std::max(playbackSpeed, 0.0f));
    if (!TakeDueFrames(clock) && status == VideoDecoder::Status::Ended && !decoder->HasFrame())
        playing = false;
}

bool VideoPlayer::TakeDueFrames(double until) {
    double next;
    bool taken = false;
    // Every frame that is due goes by; the texture gets only the latest of them. Buffers only change
    // hands: the frame's into `pending`, then into the texture, whose old one goes back to the worker
    // with the next frame taken.
    while (decoder->NextFrameTime(next) && (until < 0 ? !taken : next <= until)) {
        decoder->TakeFrame(pending);
        shownTime = next;
        taken = true;
    }
    if (taken) frameTexture->SwapPixels(pending);
    return taken;
}

namespace {

// `limber-content check` opens every video under content/ and decodes its first frame.
const bool registered = [] {
    for (const char* extension : {".mp4", ".webm", ".mkv", ".mov"})
        ContentChecks::SetFileCheck(extension, [extension](std::string_view name) -> Result<void> {
            std::string file = std::string(name) + extension;
            Result<void> probed = VideoDecoder::Probe((AssetDatabase::Root() / file).string());
            if (!probed) return MakeError(file + ": (file): " + probed.ErrorMessage());
            return {};
        });
    return true;
}();

}  // namespace
}  // namespace platform

REGISTER_COMPONENT(platform::VideoPlayer, Behaviour)
