#pragma once

#include <vector>

namespace platform {
class Node;
}

namespace standard {

/// One template's pool: its holder node and the inactive copies waiting under it.
struct InstanceSet {
    platform::Node* Parent = nullptr;
    std::vector<platform::Node*> Instaces;
};

}  // namespace standard
