// Small pictures made in memory for decoding tests: PNG (stb_image_write) and JPEG (libjpeg-turbo) files
// of a given RGBA image, top row first as files keep them. A test that includes this links the stb archive
// and libturbojpeg.
#pragma once

#include <stb/stb_image_write.h>
#include <turbojpeg.h>

#include <string>
#include <vector>

namespace limber::testing {

/// `w` x `h` RGBA pixels, top row first: red growing to the right, green growing downward, blue 0.
inline std::vector<unsigned char> GradientPixels(int w, int h) {
    std::vector<unsigned char> rgba(std::size_t(w) * std::size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &rgba[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
            p[0] = (unsigned char)(w > 1 ? 255 * x / (w - 1) : 0);
            p[1] = (unsigned char)(h > 1 ? 255 * y / (h - 1) : 0);
            p[2] = 0;
            p[3] = 255;
        }
    return rgba;
}

inline std::string EncodePngFile(const std::vector<unsigned char>& rgba, int w, int h) {
    std::string out;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data), std::size_t(size));
        },
        &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

/// A baseline JFIF JPEG at quality 95.
inline std::string EncodeJpegFile(const std::vector<unsigned char>& rgba, int w, int h) {
    tjhandle handle = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    tjCompress2(handle, rgba.data(), w, w * 4, h, TJPF_RGBA, &jpeg, &size, TJSAMP_444, 95, 0);
    std::string out(reinterpret_cast<const char*>(jpeg), size);
    tjFree(jpeg);
    tjDestroy(handle);
    return out;
}

}  // namespace limber::testing
