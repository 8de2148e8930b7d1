// Component type tests that remember their answer per dynamic type. Whether a type derives from T never
// changes, so after the first real cast of each type a test is a table look-up and a pointer compare
// instead of a walk of the class hierarchy (which, for a failed cast, compares type names). Every
// component lookup of Node goes through here.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "platform/scene/Component.h"

namespace platform {

/// `component` as a T, or null when it is none.
template <class T>
T* ComponentAs(Component& component) {
    if constexpr (!std::is_base_of_v<Component, T>) {
        // An interface beside Component (a pointer handler, say): the offset depends on the dynamic type.
        return dynamic_cast<T*>(&component);
    } else {
        // A table per T, indexed by the type's identity. Answers never change and there are fewer
        // component types than slots, so an answer once taken stays: a type probes onward past others
        // that hash alike (a table that replaced them would let two types in turn cast for ever). A
        // full table still answers, by the real cast. Main thread only, like the scene itself.
        constexpr std::size_t kSlots = 256;
        static const std::type_info* types[kSlots] = {};
        static std::bitset<kSlots> isT;
        const std::type_info* type = &typeid(component);
        std::size_t slot =
            std::size_t((reinterpret_cast<std::uintptr_t>(type) >> 4) * 0x9E3779B97F4A7C15ull >> 56);
        for (std::size_t probe = 0; probe < kSlots; ++probe, slot = (slot + 1) % kSlots) {
            if (types[slot] == type) return isT[slot] ? static_cast<T*>(&component) : nullptr;
            if (types[slot]) continue;
            T* t = dynamic_cast<T*>(&component);
            types[slot] = type;
            isT[slot] = t != nullptr;
            return t;
        }
        return dynamic_cast<T*>(&component);
    }
}

}  // namespace platform
