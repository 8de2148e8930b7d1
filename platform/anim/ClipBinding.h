// A clip bound to one animated node: every track resolved to the node and field it writes, every event
// to the component method it calls. Made once (when the animating component is created), then sampled
// every frame without allocating. The nodes and components it found must outlive it (nothing is
// destroyed while a scene runs).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Math.h"
#include "platform/core/Result.h"

namespace platform {

class Component;
class Node;

class ClipBinding {
public:
    /// Resolves `clip` below `root`; the error names the first track or event that finds nothing.
    static Result<ClipBinding> Bind(std::shared_ptr<const AnimationClip> clip, Node& root);

    const AnimationClip& Clip() const { return *clip; }
    const std::shared_ptr<const AnimationClip>& SharedClip() const { return clip; }
    /// Writes every track's value at `clipTime` (seconds, 0 .. length).
    void Sample(float clipTime);
    /// Calls the method of event `index` (of Clip().events).
    void Fire(std::size_t index) const;

private:
    struct Target {
        const AnimationTrack* track = nullptr;
        Node* node = nullptr;
        Component* component = nullptr;
        float* floats = nullptr;  // the field's first float (Field tracks)
        int channels = 0;
        quat lastRotation{0, 0, 0, 0};  // Rotation tracks: what the last sample wrote, as a rotation
        vec3 lastAngles{0};             // and as the angles it was made from
    };
    struct Call {
        Component* target = nullptr;
        std::function<void(Component&)> call;
    };
    std::shared_ptr<const AnimationClip> clip;
    std::vector<Target> targets;
    std::vector<Call> calls;
};

}  // namespace platform
