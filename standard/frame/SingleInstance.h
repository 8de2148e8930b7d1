// The managers' single-instance rule: the first one created is the Instance; a later one deactivates
// its own node and does nothing else.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

namespace standard {

/// Registers `self` in `instance`; false (and `self`'s node deactivated) when another holds it.
template <class T>
bool RegisterInstance(T& self, T*& instance) {
    if (instance && instance != &self) {
        self.GetNode().SetActive(false);
        return false;
    }
    instance = &self;
    return true;
}

/// Empties `instance` when `self` holds it (its manager is going away).
template <class T>
bool ReleaseInstance(T& self, T*& instance) {
    if (instance != &self) return false;
    instance = nullptr;
    return true;
}

}  // namespace standard
