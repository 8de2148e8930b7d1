/*
 * Plays clips on a node through a single ClipPlayer. Each clip is bound to the node once, at
 * creation or when first needed, and Play points the player at one of these bindings. PlayRoutine
 * then advances the playhead every frame for as long as `playing` holds. That flag is the shared
 * switch: Play sets it, while Stop, OnDisable and the end of a clip clear it.
 */
#include "platform/anim/Animation.h"

#include "platform/core/Log.h"
#include "platform/core/ShownText.h"
#include "platform/scene/Node.h"
#include "platform/time/Time.h"

namespace platform {

void Animation::OnCreate() {
    if (clip) BindClip(clip);
    for (const auto& c : clips)
        if (c) BindClip(c);
}

// Clips are told apart by address, so one that is both the default and in `clips` is bound once.
// True means a binding exists, whether new or old; a clip that doesn't fit is logged and leaves
// `bindings` unchanged.
bool Animation::BindClip(const std::shared_ptr<AnimationClip>& added) {
    for (const auto& b : bindings)
        if (&b->Clip() == added.get()) return true;
    Result<ClipBinding> bound = ClipBinding::Bind(added, GetNode());
    if (!bound) {
        LogError("Animation: " + GetNode().Path() + ": clip " + QuotedText(added->name) + ": " +
                 bound.ErrorMessage());
        return false;
    }
    bindings.push_back(std::make_unique<ClipBinding>(std::move(bound.Value())));
    return true;
}

bool Animation::AddClip(std::shared_ptr<AnimationClip> added) {
    if (!added) return false;
    // Before creation the clip is only stored, and OnCreate binds it later. After creation a clip
    // that fails to bind is not added.
    if (IsCreated() && !BindClip(added)) return false;
    clips.push_back(std::move(added));
    return true;
}

ClipBinding* Animation::FindBinding(std::string_view name) {
    const AnimationClip* wanted = GetClip(name);
    if (!wanted) return nullptr;
    for (const auto& b : bindings)
        if (&b->Clip() == wanted) return b.get();
    // Set by code after creation: bind now.
    std::shared_ptr<AnimationClip> owner = clip.get() == wanted ? clip : nullptr;
    // GetClip gives a bare pointer, but binding needs the shared one, so the owner is looked up
    // again.
    for (const auto& c : clips)
        if (c.get() == wanted) owner = c;
    // The search above found no binding for this clip, so a successful BindClip has just appended
    // one and `back()` is it.
    return owner && BindClip(owner) ? bindings.back().get() : nullptr;
}

const AnimationClip* Animation::GetClip(std::string_view name) const {
    if (name.empty()) return clip.get();
    // The default clip comes first, so it hides a clip of the same name in the list.
    if (clip && clip->name == name) return clip.get();
    for (const auto& c : clips)
        if (c && c->name == name) return c.get();
    return nullptr;
}

const AnimationClip* Animation::CurrentClip() const {
    return current ? &current->Clip() : nullptr;
}

bool Animation::IsPlaying(std::string_view name) const {
    return playing && current && current->Clip().name == name;
}

bool Animation::Play(std::string_view name) {
    if (!IsActiveAndEnabled()) return false;
    ClipBinding* wanted = FindBinding(name);
    if (!wanted) {
        LogWarning("Animation: " + GetNode().Path() + ": no clip \"" +
                   std::string(name.empty() ? "(default)" : name) + "\" to play");
        return false;
    }
    if (playing && current == wanted) return true;
    // The same clip, stopped earlier, goes on with a step of zero length instead of a fresh start,
    // which keeps a playhead moved by SetTime.
    bool resume = current == wanted && player.Binding() == wanted;
    // Both are set before the player's first step because an event fired in that step may call
    // Stop or Play, and setting them afterwards would overwrite the result.
    current = wanted;
    playing = true;
    ClipPlayer::StepResult first = resume ? player.Advance(0) : player.Start(wanted);
    if (first == ClipPlayer::StepResult::Ended) {
        playing = false;
        player.Rewind(false);
    }
    // An event at 0 may have stopped the clip or started another (which then runs the routine).
    if (playing && !IsRoutineRunning(playRoutine)) StartRoutine(PlayRoutine(), &playRoutine);
    return true;
}

void Animation::Rewind() {
    player.Rewind(playing);
}

void Animation::Stop() {
    playing = false;
    player.Rewind(false);
    StopRoutine(playRoutine);
}

void Animation::Sample() {
    player.Sample();
}

void Animation::OnEnable() {
    if (playAutomatically && clip) Play();
}

void Animation::OnDisable() {
    // The engine has ended the routine; the clip starts afresh next time.
    playing = false;
    player.Rewind(false);
}

// Advances whatever the player holds, not one particular clip, so switching clips while playing
// needs no new routine. It waits a frame before the first advance because Play has already handled
// the starting frame.
Routine Animation::PlayRoutine() {
    while (playing) {
        co_await NextFrame{};
        ClipPlayer::StepResult step = player.Advance(useRealTime ? Time::unscaledDeltaTime : Time::deltaTime);
        if (step == ClipPlayer::StepResult::Ended) {
            playing = false;
            player.Rewind(false);
        }
    }
}

}  // namespace platform

REGISTER_COMPONENT(platform::Animation, Behaviour)
