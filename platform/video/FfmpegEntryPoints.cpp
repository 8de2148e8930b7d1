// The FFmpeg functions the video player calls, each forwarding to its library, mapped on first use.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "platform/library/EntryPoint.h"
#include "platform/video/FfmpegLibraries.h"

namespace platform {
namespace {

// The run-time names follow the headers' major versions, so they always match the build.
#define LIMBER_FFMPEG_LIBRARY(function, name, major)                 \
    LazyLibrary& function() {                                        \
        static LazyLibrary library(name ".so." AV_STRINGIFY(major)); \
        return library;                                              \
    }
// Each line defines a function that owns one LazyLibrary as a local static. It is built at the
// first call, and C++ makes that construction safe when threads race to it, so no static
// initialisation order matters. The name is joined from adjacent literals: a header major of 60
// would give "libavformat.so.60". A further library needs a line here, a using declaration below
// for its entry points, and a place in FfmpegLibraries() with the array size raised in the header
// too.
LIMBER_FFMPEG_LIBRARY(Avformat, "libavformat", LIBAVFORMAT_VERSION_MAJOR)
LIMBER_FFMPEG_LIBRARY(Avcodec, "libavcodec", LIBAVCODEC_VERSION_MAJOR)
LIMBER_FFMPEG_LIBRARY(Swscale, "libswscale", LIBSWSCALE_VERSION_MAJOR)
LIMBER_FFMPEG_LIBRARY(Avutil, "libavutil", LIBAVUTIL_VERSION_MAJOR)
#undef LIMBER_FFMPEG_LIBRARY

}  // namespace

// The pointers refer to the accessors' local statics, so the caller does not own them and every
// call returns the same four. Asking for the list builds the objects but does not call Open on
// them, which lets a check inspect them without changing the outcome.
std::array<LazyLibrary*, 4> FfmpegLibraries() {
    // OpenFfmpegLibraries() tries them in this order, so it also decides which error is reported
    // when several are absent.
    return {&Avformat(), &Avcodec(), &Swscale(), &Avutil()};
}

// The decoder's Stream::Open calls this ahead of its first FFmpeg call, because the forwarded
// functions keep FFmpeg's own signatures and have no Result in which to report a library that
// failed to load. Probe gets there on its caller's thread and Run on a worker, so calls can
// overlap.
Result<void> OpenFfmpegLibraries() {
    // Stops at the first failure and leaves the libraries before it as they are: if libswscale
    // cannot be opened, libavformat and libavcodec have already been opened and libavutil is not
    // tried. The next call starts again from the first library.
    for (LazyLibrary* library : FfmpegLibraries())
        if (Result<void> opened = library->Open(); !opened) return opened;
    // Reached only when all four opened; the empty braces are the success value.
    return {};
}

}  // namespace platform

using platform::Avcodec;
using platform::Avformat;
using platform::Avutil;
using platform::Swscale;

// clang-format off
LIMBER_ENTRY_POINT(Avutil(), av_strerror, (int errnum, char* errbuf, size_t errbuf_size), (errnum, errbuf, errbuf_size))
LIMBER_ENTRY_POINT(Avutil(), av_log_set_level, (int level), (level))
LIMBER_ENTRY_POINT(Avutil(), av_strdup, (const char* s), (s))
LIMBER_ENTRY_POINT(Avutil(), av_dict_set, (AVDictionary** pm, const char* key, const char* value, int flags),
                   (pm, key, value, flags))
LIMBER_ENTRY_POINT(Avutil(), av_dict_free, (AVDictionary** m), (m))
LIMBER_ENTRY_POINT(Avutil(), av_frame_alloc, (void), ())
LIMBER_ENTRY_POINT(Avutil(), av_frame_free, (AVFrame** frame), (frame))

LIMBER_ENTRY_POINT(Avformat(), avformat_alloc_context, (void), ())
LIMBER_ENTRY_POINT(Avformat(), avformat_open_input,
                   (AVFormatContext** ps, const char* url, const AVInputFormat* fmt, AVDictionary** options),
                   (ps, url, fmt, options))
LIMBER_ENTRY_POINT(Avformat(), avformat_find_stream_info, (AVFormatContext* ic, AVDictionary** options), (ic, options))
LIMBER_ENTRY_POINT(Avformat(), av_find_best_stream,
                   (AVFormatContext* ic, enum AVMediaType type, int wanted_stream_nb, int related_stream,
                    const AVCodec** decoder_ret, int flags),
                   (ic, type, wanted_stream_nb, related_stream, decoder_ret, flags))
LIMBER_ENTRY_POINT(Avformat(), av_read_frame, (AVFormatContext* s, AVPacket* pkt), (s, pkt))
LIMBER_ENTRY_POINT(Avformat(), av_seek_frame, (AVFormatContext* s, int stream_index, int64_t timestamp, int flags),
                   (s, stream_index, timestamp, flags))
LIMBER_ENTRY_POINT(Avformat(), avformat_close_input, (AVFormatContext** s), (s))

LIMBER_ENTRY_POINT(Avcodec(), av_packet_alloc, (void), ())
LIMBER_ENTRY_POINT(Avcodec(), av_packet_free, (AVPacket** pkt), (pkt))
LIMBER_ENTRY_POINT(Avcodec(), av_packet_unref, (AVPacket* pkt), (pkt))
LIMBER_ENTRY_POINT(Avcodec(), avcodec_alloc_context3, (const AVCodec* codec), (codec))
LIMBER_ENTRY_POINT(Avcodec(), avcodec_free_context, (AVCodecContext** avctx), (avctx))
LIMBER_ENTRY_POINT(Avcodec(), avcodec_parameters_to_context, (AVCodecContext* codec, const AVCodecParameters* par),
                   (codec, par))
LIMBER_ENTRY_POINT(Avcodec(), avcodec_open2, (AVCodecContext* avctx, const AVCodec* codec, AVDictionary** options),
                   (avctx, codec, options))
LIMBER_ENTRY_POINT(Avcodec(), avcodec_send_packet, (AVCodecContext* avctx, const AVPacket* avpkt), (avctx, avpkt))
LIMBER_ENTRY_POINT(Avcodec(), avcodec_receive_frame, (AVCodecContext* avctx, AVFrame* frame), (avctx, frame))
LIMBER_ENTRY_POINT(Avcodec(), avcodec_flush_buffers, (AVCodecContext* avctx), (avctx))

LIMBER_ENTRY_POINT(Swscale(), sws_getCachedContext,
                   (struct SwsContext* context, int srcW, int srcH, enum AVPixelFormat srcFormat, int dstW, int dstH,
                    enum AVPixelFormat dstFormat, int flags, SwsFilter* srcFilter, SwsFilter* dstFilter,
                    const double* param),
                   (context, srcW, srcH, srcFormat, dstW, dstH, dstFormat, flags, srcFilter, dstFilter, param))
LIMBER_ENTRY_POINT(Swscale(), sws_scale,
                   (struct SwsContext* c, const uint8_t* const srcSlice[], const int srcStride[], int srcSliceY,
                    int srcSliceH, uint8_t* const dst[], const int dstStride[]),
                   (c, srcSlice, srcStride, srcSliceY, srcSliceH, dst, dstStride))
LIMBER_ENTRY_POINT(Swscale(), sws_freeContext, (struct SwsContext* swsContext), (swsContext))
// clang-format on
