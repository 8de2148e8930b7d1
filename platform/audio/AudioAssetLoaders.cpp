// Teaches the asset database and the content loader sound clips ("sounds/ring" reads sounds/ring.wav).
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/FieldReaders.h"
#include "platform/audio/AudioClip.h"

namespace platform {
namespace {

const bool registered = [] {
    AssetDatabase::SetLoader<AudioClip>(&AudioClip::Load);
    FieldReaders::SetAssetReader<AudioClip>("AudioClip");
    return true;
}();

}  // namespace
}  // namespace platform
