// A clip: tracks that animate properties of nodes below an animated node, and events that call bindable
// methods of its components. One content file each, "animations/Name.clip" (JSON):
//     { "length": 1.5, "wrap": "Loop",
//       "tracks": [ { "path": "Icon", "property": "position", "curves": { "x": [[0, 0], [1.5, 40]] } },
//                   { "property": "Image.color", "curves": { "a": "linear" } },
//                   { "property": "Image.fillAmount", "curve": "easeInOut" } ],
//       "events": [ { "time": 0.75, "method": "OnHalfway", "argument": 2 } ] }
// Properties: position, rotation (Euler degrees), scale, active, or Type.field for a float, vector or
// colour field of a component found by type. The length defaults to the last key or event.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationEvent.h"
#include "platform/anim/AnimationTrack.h"
#include "platform/anim/WrapMode.h"
#include "platform/core/Result.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

class Node;

class AnimationClip {
public:
    /// Reads a clip file. `file` names it in messages; `name` becomes the clip's name. Errors read
    /// "file: tracks[1].curves.x: message".
    static Result<std::shared_ptr<AnimationClip>> Parse(std::string_view file, std::string_view name,
                                                        std::string_view text);
    /// The clip named `name` ("animations/Fade"), from `name`.clip under the content folder, cached.
    static Result<std::shared_ptr<AnimationClip>> Load(std::string_view name);

    /// Name used by Animation::Play: the last part of the asset name ("Fade").
    std::string name;
    /// Seconds of one pass.
    float length = 0;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationTrack> tracks;
    /// In time order (AddEvent keeps it).
    std::vector<AnimationEvent> events;

    /// Adds an event in time order, after events at the same time.
    void AddEvent(AnimationEvent event);
    /// Clip time (0 .. length) of a playhead that has run `elapsed` seconds, by the wrap mode.
    float WrapTime(double elapsed) const;
    /// Checks that every track finds its node, component and field below `root` and every event a
    /// bindable method that takes its argument on `root`; the error names the track or event.
    Result<void> CheckTargets(Node& root) const;
};

template <>
struct FieldTraits<std::shared_ptr<AnimationClip>> {
    static FieldType Make() { return CustomFieldType<std::shared_ptr<AnimationClip>>("AnimationClip"); }
};

}  // namespace platform
