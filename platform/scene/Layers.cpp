/*
 * Keeps one table of layer names for the whole program and answers name, number and mask lookups
 * by scanning it. The table is built on first use, and an empty string marks an unnamed layer.
 */
#include "platform/scene/Layers.h"

#include <array>

namespace platform {
namespace {

std::array<std::string, kLayerCount> MakeDefaults() {
    std::array<std::string, kLayerCount> names;
    names[0] = "Default";
    names[5] = "UI";
    return names;
}

std::array<std::string, kLayerCount>& Table() {
    static std::array<std::string, kLayerCount> names = MakeDefaults();
    return names;
}

const std::string kNoName;

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this check an empty name would match layer 1
    // in the default table.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (Table()[i] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    return layer >= 0 && layer < kLayerCount ? Table()[layer] : kNoName;
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        // The unsigned 1 keeps the shift valid up to layer 31; "Default" and "UI" give 1 | 32 =
        // 33.
        if (layer >= 0) mask |= LayerMask(1) << layer;
    }
    return mask;
}

void Layers::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < kLayerCount) Table()[layer] = std::move(name);
}

void Layers::Reset() { Table() = MakeDefaults(); }

}  // namespace platform
