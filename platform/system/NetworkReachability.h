#pragma once

namespace platform {

/// How the machine can reach the network, as the phone platforms report it.
enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

}  // namespace platform
