#include "tests/platform/assets/TestComponents.h"

namespace assetstest {

std::vector<std::string>& HookLog() {
    static std::vector<std::string> log;
    return log;
}

REGISTER_COMPONENT(Receiver, Behaviour)
REGISTER_COMPONENT(Probe, Behaviour)

}  // namespace assetstest
