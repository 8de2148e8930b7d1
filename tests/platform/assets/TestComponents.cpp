/*
 * Provides the shared hook log, the loader and field reader for Tune assets, and the registration
 * that lets content files name these components.
 */
#include "tests/platform/assets/TestComponents.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/FieldReaders.h"

namespace assetstest {

std::vector<std::string>& HookLog() {
    // Built on the first call, so it exists whenever a hook writes to it.
    static std::vector<std::string> log;
    return log;
}

void RegisterTuneAssets() {
    AssetDatabase::SetLoader<Tune>([](std::string_view name) -> Result<std::shared_ptr<Tune>> {
        if (name != "sounds/pop") return Error{"missing asset \"" + std::string(name) + "\""};
        return std::make_shared<Tune>(Tune{std::string(name)});
    });
    FieldReaders::SetAssetReader<Tune>("Tune");
}

REGISTER_COMPONENT(Receiver, Behaviour)
REGISTER_COMPONENT(Probe, Behaviour)
REGISTER_COMPONENT(Spawner, Behaviour)

}  // namespace assetstest
