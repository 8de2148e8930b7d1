/*
 * Answers what a track's property is called in clip files, how many channels it has and when its
 * last key falls. Clip reading uses this to check channel names and to derive a clip's length.
 */
#include "platform/anim/AnimationTrack.h"

#include <algorithm>

namespace platform {

std::string AnimationTrack::PropertyName() const {
    switch (property) {
        case AnimatedProperty::Position:
            return "position";
        case AnimatedProperty::Rotation:
            return "rotation";
        case AnimatedProperty::Scale:
            return "scale";
        case AnimatedProperty::Active:
            return "active";
        case AnimatedProperty::Field:
            return componentType + "." + fieldName;
    }
    return "?";
}

int AnimationTrack::ChannelCount() const {
    switch (property) {
        case AnimatedProperty::Position:
        case AnimatedProperty::Rotation:
        case AnimatedProperty::Scale:
            return 3;
        case AnimatedProperty::Active:
            return 1;
        case AnimatedProperty::Field:
            // Custom stands for a kind not known yet and gets the full four; ChannelCountOf alone
            // would give 0 and have the reader refuse its channels.
            return fieldKind == FieldKind::Custom ? kMaxChannels : ChannelCountOf(fieldKind);
    }
    return 0;
}

float AnimationTrack::EndTime() const {
    // Starts at 0, so keys that lie wholly before 0 give 0, as does a track without keys.
    float end = 0;
    for (const AnimationCurve& c : curves)
        if (!c.Empty()) end = std::max(end, c.EndTime());
    return end;
}

int ChannelCountOf(FieldKind kind) {
    switch (kind) {
        case FieldKind::Float:
            return 1;
        case FieldKind::Vec2:
            return 2;
        case FieldKind::Vec3:
            return 3;
        case FieldKind::Vec4:
        case FieldKind::Color:
            return 4;
        default:
            return 0;
    }
}

}  // namespace platform
