// Teaches the asset database, the content loader and `limber-content check` the animation kinds: curve
// fields, clips ("animations/Fade" from animations/Fade.clip), controllers (.controller), and the load
// checks that bind every clip of an Animation or Animator to its node.
#include <string>

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/CurveReader.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ContentChecks.h"
#include "platform/assets/FieldReaders.h"
#include "platform/core/ShownText.h"
#include "platform/scene/Node.h"

namespace platform {
namespace {

constexpr std::string_view kClipExtension = ".clip";
constexpr std::string_view kControllerExtension = ".controller";

// The name comes without its extension; Parse gets it both with the extension and bare. If the
// asset can't be read, its error is passed on and nothing is parsed.
Result<std::shared_ptr<AnimationClip>> LoadClip(std::string_view name) {
    Result<std::string> text = AssetDatabase::ReadAsset(name, kClipExtension);
    if (!text) return Error{text.ErrorMessage()};
    return AnimationClip::Parse(std::string(name) + std::string(kClipExtension), name, text.Value());
}

Result<std::shared_ptr<AnimatorController>> LoadController(std::string_view name) {
    Result<std::string> text = AssetDatabase::ReadAsset(name, kControllerExtension);
    if (!text) return Error{text.ErrorMessage()};
    return AnimatorController::Parse(std::string(name) + std::string(kControllerExtension), text.Value());
}

// An empty clip slot passes. `owner` must end in a space because the quoted clip name follows it
// directly, as in: clip "Fade": and then the reason.
Result<void> CheckClip(const std::shared_ptr<AnimationClip>& clip, Node& node, const std::string& owner) {
    if (!clip) return {};
    Result<void> checked = clip->CheckTargets(node);
    if (!checked) return Error{owner + "\"" + clip->name + "\": " + checked.ErrorMessage()};
    return {};
}

// Stops at the first clip that doesn't fit and returns its error. Clips are checked against the
// component's own node; an Animator without a controller, or a component of another kind, passes.
Result<void> CheckAnimating(Component& component) {
    if (auto* animation = dynamic_cast<Animation*>(&component)) {
        if (Result<void> r = CheckClip(animation->clip, component.GetNode(), "clip "); !r) return r;
        for (const auto& clip : animation->clips)
            if (Result<void> r = CheckClip(clip, component.GetNode(), "clip "); !r) return r;
    } else if (auto* animator = dynamic_cast<Animator*>(&component); animator && animator->controller) {
        for (const AnimatorController::State& s : animator->controller->states)
            if (Result<void> r =
                    CheckClip(s.clip, component.GetNode(), "state " + QuotedText(s.name) + " clip ");
                !r)
                return r;
    }
    return {};
}

// The lambda runs during static initialisation for its side effects, and the constant only gives
// it a place to run. Nothing else refers to this object file by name, so in a static library the
// linker has to be told to keep it.
const bool registered = [] {
    AssetDatabase::SetLoader<AnimationClip>(&LoadClip);
    AssetDatabase::SetLoader<AnimatorController>(&LoadController);
    FieldReaders::SetAssetReader<AnimationClip>("AnimationClip");
    FieldReaders::SetAssetReader<AnimatorController>("AnimatorController");
    // The field arrives untyped, so this reader must only be used for members that really are an
    // AnimationCurve. The curve is read in full before the assignment, and a bad value leaves the
    // field as it was.
    FieldReaders::Set("AnimationCurve", [](const nlohmann::ordered_json& value, void* field) -> Result<void> {
        Result<AnimationCurve> curve = detail::ReadAnimationCurve(value);
        if (!curve) return Error{curve.ErrorMessage()};
        *static_cast<AnimationCurve*>(field) = std::move(curve.Value());
        return {};
    });
    ContentChecks::AddComponentCheck(&CheckAnimating);
    // A clip file is checked with no node at hand, so this shows only that it loads; whether its
    // targets fit a node is left to CheckAnimating. The loaded clip is dropped and just the error
    // is kept.
    ContentChecks::SetFileCheck(kClipExtension, [](std::string_view name) -> Result<void> {
        Result<std::shared_ptr<AnimationClip>> clip = AnimationClip::Load(name);
        if (!clip) return Error{clip.ErrorMessage()};
        return {};
    });
    ContentChecks::SetFileCheck(kControllerExtension, [](std::string_view name) -> Result<void> {
        Result<std::shared_ptr<AnimatorController>> controller = AnimatorController::Load(name);
        if (!controller) return Error{controller.ErrorMessage()};
        return {};
    });
    return true;
}();

}  // namespace
}  // namespace platform
