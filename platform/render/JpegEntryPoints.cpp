// The libjpeg-turbo functions the picture decoder calls, each forwarding to the library, mapped on first
// use.
#include <turbojpeg.h>

#include "platform/library/EntryPoint.h"
#include "platform/render/JpegLibrary.h"

namespace platform {

// Hands out the one library object that the entry points below and DecodeJpeg share. DecodeJpeg
// calls Open on it before its first tj call, so a library that cannot be loaded comes back as an
// error message instead of surfacing inside a decode.
LazyLibrary& JpegLibrary() {
    // A function-local static is built by the first call, so callers need not care about the order
    // in which globals of other source files are constructed.
    static LazyLibrary library("libturbojpeg.so.0");
    return library;
}

}  // namespace platform

// clang-format off
LIMBER_ENTRY_POINT(platform::JpegLibrary(), tjInitDecompress, (void), ())
LIMBER_ENTRY_POINT(platform::JpegLibrary(), tjDestroy, (tjhandle handle), (handle))
LIMBER_ENTRY_POINT(platform::JpegLibrary(), tjDecompressHeader3,
                   (tjhandle handle, const unsigned char* jpegBuf, unsigned long jpegSize, int* width, int* height,
                    int* jpegSubsamp, int* jpegColorspace),
                   (handle, jpegBuf, jpegSize, width, height, jpegSubsamp, jpegColorspace))
LIMBER_ENTRY_POINT(platform::JpegLibrary(), tjDecompress2,
                   (tjhandle handle, const unsigned char* jpegBuf, unsigned long jpegSize, unsigned char* dstBuf,
                    int width, int pitch, int height, int pixelFormat, int flags),
                   (handle, jpegBuf, jpegSize, dstBuf, width, pitch, height, pixelFormat, flags))
LIMBER_ENTRY_POINT_OR(platform::JpegLibrary(), tjGetErrorStr2, (tjhandle handle), (handle),
                      const_cast<char*>("libturbojpeg cannot be loaded"))
// clang-format on
