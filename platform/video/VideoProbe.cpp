/*
 * Probes the file on a worker thread that writes the outcome before its release store to done, so
 * whoever sees done set may read the outcome.
 */
#include "platform/video/VideoProbe.h"

#include "platform/video/VideoDecoder.h"

namespace platform {

VideoProbe::VideoProbe(std::string path) : path(std::move(path)) {
    worker = std::thread([this] {
        Result<void> probed = detail::VideoDecoder::Probe(this->path);
        if (!probed) probed = MakeError(this->path + ": " + probed.ErrorMessage());
        outcome = std::move(probed);
        done.store(true, std::memory_order_release);
    });
}

VideoProbe::~VideoProbe() {
    if (worker.joinable()) worker.join();
}

}  // namespace platform
