#pragma once

#include <array>
#include <string>

#include "platform/anim/AnimationCurve.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

/// What a track animates on the node it finds.
enum class AnimatedProperty {
    /// The node's local position (channels x, y, z).
    Position,
    /// The node's local rotation as Euler degrees (x, y, z).
    Rotation,
    /// The node's local scale (x, y, z).
    Scale,
    /// The node's own active state: on from a key above 0.5 until the next key at or below it.
    Active,
    /// A float, vector or colour field of a component found on the node by type.
    Field
};

/// One animated property at a relative path below the animated node; one curve per channel (x, y, z,
/// w or r, g, b, a). A channel without keys is left alone.
struct AnimationTrack {
    static constexpr int kMaxChannels = 4;

    /// Names below the animated node ("Panel/Icon"); empty for the animated node itself.
    std::string path;
    AnimatedProperty property = AnimatedProperty::Position;
    /// For Field tracks: the registered component type and the field's name ("Image", "fillAmount").
    std::string componentType;
    std::string fieldName;
    /// Kind of the field (Float, Vec2, Vec3, Vec4 or Color) when known before binding; Custom when
    /// the type is abstract and the field is found on the bound component.
    FieldKind fieldKind = FieldKind::Custom;
    std::array<AnimationCurve, kMaxChannels> curves;

    /// "position", "Image.color": the property as clip files name it.
    std::string PropertyName() const;
    /// Channels the property has (1 to 4); Field tracks of unknown kind report 4.
    int ChannelCount() const;
    /// Last key time over every channel.
    float EndTime() const;
};

/// Channels of a field kind: 1 for Float, 2-4 for vectors, 4 for Color, 0 for anything else.
int ChannelCountOf(FieldKind kind);

}  // namespace platform
