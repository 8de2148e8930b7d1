#include "platform/video/VideoDecoder.h"

#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "platform/video/FfmpegLibraries.h"

namespace platform::detail {
namespace {

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// The library's own messages would be a second, unstructured report of what the player logs once.
void QuietLibraryLog() {
    static const bool quiet = [] {
        av_log_set_level(AV_LOG_QUIET);
        return true;
    }();
    (void)quiet;
}

// One open video stream: demuxer, decoder and scaler, freed together.
struct Stream {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int index = -1;
    double timeBase = 0;
    double frameSeconds = 1.0 / 30;  // one frame's length, from the stream's rate

    ~Stream() {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    Result<void> Open(const std::string& path) {
        if (Result<void> loaded = OpenFfmpegLibraries(); !loaded) return loaded;
        QuietLibraryLog();
        // Local files of the usual video containers only: a downloaded file cannot make the demuxer
        // read other files or fetch addresses (playlists, concatenation lists).
        format = avformat_alloc_context();
        if (!format) return MakeError("out of memory");
        format->format_whitelist = av_strdup("mov,mp4,m4a,3gp,3g2,mj2,matroska,webm");
        AVDictionary* options = nullptr;
        av_dict_set(&options, "protocol_whitelist", "file", 0);
        int code = avformat_open_input(&format, path.c_str(), nullptr, &options);
        av_dict_free(&options);
        if (code < 0) {
            format = nullptr;  // freed by the failed open
            return MakeError("cannot open (" + AvError(code) + ")");
        }
        if ((code = avformat_find_stream_info(format, nullptr)) < 0)
            return MakeError("cannot read the streams (" + AvError(code) + ")");
        const AVCodec* decoder = nullptr;
        index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
        if (index < 0 || !decoder) return MakeError("no video stream that can be decoded");
        AVStream* stream = format->streams[index];
        codec = avcodec_alloc_context3(decoder);
        if (!codec || avcodec_parameters_to_context(codec, stream->codecpar) < 0)
            return MakeError("cannot set up the decoder");
        // The player's worker is the one thread that decodes.
        codec->thread_count = 1;
        if ((code = avcodec_open2(codec, decoder, nullptr)) < 0)
            return MakeError("cannot open the decoder (" + AvError(code) + ")");
        if (codec->width <= 0 || codec->height <= 0 || codec->width > VideoDecoder::kMaxSize ||
            codec->height > VideoDecoder::kMaxSize)
            return MakeError("frames of " + std::to_string(codec->width) + " x " +
                             std::to_string(codec->height) + " are outside 1.." +
                             std::to_string(VideoDecoder::kMaxSize));
        timeBase = av_q2d(stream->time_base);
        AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
        if (rate.num > 0 && rate.den > 0) frameSeconds = std::clamp(av_q2d(av_inv_q(rate)), 1e-3, 1.0);
        packet = av_packet_alloc();
        frame = av_frame_alloc();
        if (!packet || !frame) return MakeError("out of memory");
        return {};
    }

    // The next decoded frame into `frame`: 1 a frame, 0 the end of the stream, negative an error.
    int NextFrame() {
        for (;;) {
            int code = avcodec_receive_frame(codec, frame);
            if (code == 0) return 1;
            if (code == AVERROR_EOF) return 0;
            if (code != AVERROR(EAGAIN)) return code;
            code = av_read_frame(format, packet);
            if (code == AVERROR_EOF) {
                avcodec_send_packet(codec, nullptr);  // drain the frames the decoder holds back
                continue;
            }
            if (code < 0) return code;
            if (packet->stream_index == index)
                code = avcodec_send_packet(codec, packet);
            else
                code = 0;  // audio and other streams are skipped
            av_packet_unref(packet);
            if (code < 0 && code != AVERROR(EAGAIN)) return code;
        }
    }

    bool Rewind() {
        if (av_seek_frame(
                format, index,
                format->streams[index]->start_time == AV_NOPTS_VALUE ? 0 : format->streams[index]->start_time,
                AVSEEK_FLAG_BACKWARD) < 0)
            return false;
        avcodec_flush_buffers(codec);
        return true;
    }

    // Seconds of the frame in `frame` from the stream's start.
    double FrameTime() const {
        int64_t pts = frame->best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE) pts = frame->pts;
        if (pts == AV_NOPTS_VALUE) return -1;
        int64_t start = format->streams[index]->start_time;
        return double(pts - (start == AV_NOPTS_VALUE ? 0 : start)) * timeBase;
    }

    // Converts `frame` into `out` (width x height RGBA), bottom row first.
    bool Convert(std::vector<Color32>& out) {
        int w = codec->width, h = codec->height;
        scaler = sws_getCachedContext(scaler, frame->width, frame->height, AVPixelFormat(frame->format), w, h,
                                      AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler) return false;
        // A negative stride from the last row writes the rows bottom first.
        std::uint8_t* dst[4] = {reinterpret_cast<std::uint8_t*>(out.data()) + std::size_t(h - 1) * w * 4};
        int dstStride[4] = {-w * 4};
        return sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, dst, dstStride) == h;
    }
};

}  // namespace

VideoDecoder::VideoDecoder(std::string path, bool looping) : path(std::move(path)), looping(looping) {
    worker = std::thread([this] { Run(); });
}

VideoDecoder::~VideoDecoder() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    space.notify_all();
    if (worker.joinable()) worker.join();
}

Result<void> VideoDecoder::Probe(const std::string& path) {
    Stream stream;
    if (Result<void> opened = stream.Open(path); !opened) return opened;
    int got = stream.NextFrame();
    if (got <= 0)
        return MakeError(got == 0 ? "no frame in the video stream" : "cannot decode (" + AvError(got) + ")");
    std::vector<Color32> pixels(std::size_t(stream.codec->width) * std::size_t(stream.codec->height));
    if (!stream.Convert(pixels)) return MakeError("cannot convert the frames to RGBA");
    return {};
}

std::string VideoDecoder::Error() const {
    std::lock_guard lock(mutex);
    return error;
}

void VideoDecoder::Fail(std::string message) {
    {
        std::lock_guard lock(mutex);
        error = std::move(message);
    }
    status.store(Status::Failed, std::memory_order_release);
}

bool VideoDecoder::NextFrameTime(double& time) const {
    std::lock_guard lock(mutex);
    if (count == 0) return false;
    time = ring[head].time;
    return true;
}

void VideoDecoder::TakeFrame(std::vector<Color32>& pixels) {
    {
        std::lock_guard lock(mutex);
        if (count == 0) return;
        ring[head].pixels.swap(pixels);
        head = (head + 1) % kQueueFrames;
        --count;
    }
    space.notify_one();
}

double VideoDecoder::WorkerCpuSeconds() const {
    clockid_t clock;
    timespec used{};
    if (pthread_getcpuclockid(const_cast<std::thread&>(worker).native_handle(), &clock) != 0 ||
        clock_gettime(clock, &used) != 0)
        return 0;
    return double(used.tv_sec) + double(used.tv_nsec) * 1e-9;
}

void VideoDecoder::Run() {
    Stream stream;
    if (Result<void> opened = stream.Open(path); !opened) return Fail(opened.ErrorMessage());
    width = stream.codec->width;
    height = stream.codec->height;
    for (Frame& f : ring) f.pixels.resize(std::size_t(width) * std::size_t(height));

    double loopOffset = 0;  // clip time at which the current pass began
    double passEnd = 0;     // end of the last frame of this pass, from the pass's start
    double lastTime = -1;
    bool anyFrame = false;
    for (;;) {
        int got = stream.NextFrame();
        if (got < 0) return Fail("cannot decode (" + AvError(got) + ")");
        if (got == 0) {
            if (!anyFrame) return Fail("no frame in the video stream");
            if (!looping.load(std::memory_order_relaxed) || passEnd <= 0) break;
            if (!stream.Rewind()) return Fail("cannot seek back to the start");
            // The next pass starts where this one's last frame ends, so the loop has no gap or jump.
            loopOffset += passEnd;
            passEnd = 0;
            lastTime = -1;
            continue;
        }
        double t = stream.FrameTime();
        if (t < 0) t = lastTime + stream.frameSeconds;  // no timestamps: frames at the stream's rate
        if (t <= lastTime) t = lastTime + 1e-6;
        lastTime = t;
        passEnd = std::max(passEnd, t + stream.frameSeconds);

        int slot;
        {
            std::unique_lock lock(mutex);
            space.wait(lock, [&] { return stopping || count < kQueueFrames; });
            if (stopping) return;
            slot = (head + count) % kQueueFrames;
        }
        // The slot is the worker's until it is counted, so the conversion runs unlocked.
        if (!stream.Convert(ring[slot].pixels)) return Fail("cannot convert the frames to RGBA");
        ring[slot].time = loopOffset + t;
        {
            std::lock_guard lock(mutex);
            ++count;
        }
        if (!anyFrame) status.store(Status::Ready, std::memory_order_release);
        anyFrame = true;
    }
    status.store(Status::Ended, std::memory_order_release);
}

}  // namespace platform::detail
