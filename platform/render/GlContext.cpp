/*
 * Holds one process-wide flag and a counter raised on both creation and destruction, so a
 * generation noted earlier stops matching.
 */
#include "platform/render/GlContext.h"

namespace platform {
namespace {

unsigned generation = 1;
bool available = false;

}  // namespace

void GlContext::Created() {
    ++generation;
    available = true;
}

void GlContext::Destroying() {
    ++generation;
    available = false;
}

bool GlContext::Available() {
    return available;
}
unsigned GlContext::Generation() {
    return generation;
}

}  // namespace platform
