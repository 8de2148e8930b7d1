// Plays clips on its node: a default clip, more clips by name, played automatically when enabled.
// The playhead moves once per frame in the routine phase, by scaled game time (or real time when
// useRealTime is set); deactivating the node stops the clip.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/ClipBinding.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

class Animation : public Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("clip", clip);
        v("clips", clips);
        v("playAutomatically", playAutomatically);
        v("useRealTime", useRealTime);
    }
    template <class M>
    void Methods(M& m) {
        m("Play", &Animation::PlayDefault);
        m("PlayClip", &Animation::PlayClip);
        m("Rewind", &Animation::Rewind);
        m("Stop", &Animation::Stop);
        m("Sample", &Animation::Sample);
    }

    /// Plays the clip called `name` (the default clip when empty) from its current time, which is 0
    /// unless Rewind/SetTime moved it; the first frame is sampled at once. A clip already playing goes
    /// on undisturbed. False (nothing changes) when the node is inactive, the component disabled, or
    /// there is no such clip (logged).
    bool Play(std::string_view name = {});
    /// Puts the current clip back to its start: sampled there at once while playing, and its events at
    /// 0 fire again. Stopped, the next Play starts at 0 anyway.
    void Rewind();
    /// Stops the clip and rewinds it; animated values stay where they are.
    void Stop();
    /// True while a clip plays (a clip wrapped ClampForever plays until stopped).
    bool IsPlaying() const { return playing; }
    /// True while the clip called `name` plays.
    bool IsPlaying(std::string_view name) const;
    /// Writes the current clip's values at its current time now, playing or not.
    void Sample();

    /// The clip that plays or played last; null before any.
    const AnimationClip* CurrentClip() const;
    /// Seconds into the current clip's playhead.
    float Time() const { return float(player.Elapsed()); }
    /// Moves the current clip's playhead (no events fire for the jump; sample to see it).
    void SetTime(float seconds) { player.SetTime(seconds); }
    /// Clip by name among the default clip and `clips`; null if none.
    const AnimationClip* GetClip(std::string_view name) const;
    /// Adds a clip at run time (bound at once when the component is created); false when it does not
    /// fit this node (logged).
    bool AddClip(std::shared_ptr<AnimationClip> added);

    /// The clip Play() plays.
    std::shared_ptr<AnimationClip> clip;
    /// Further clips, played by name.
    std::vector<std::shared_ptr<AnimationClip>> clips;
    /// Play the default clip whenever the component becomes enabled and active.
    bool playAutomatically = true;
    /// Move by real time (unscaled, unpaused) instead of scaled game time.
    bool useRealTime = false;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    bool HasFrameHooks() const override { return false; }

private:
    void PlayDefault() { Play(); }
    void PlayClip(const std::string& name) { Play(name); }
    ClipBinding* FindBinding(std::string_view name);
    bool BindClip(const std::shared_ptr<AnimationClip>& added);
    Routine PlayRoutine();

    std::vector<std::unique_ptr<ClipBinding>> bindings;  // stable addresses for the player
    ClipPlayer player;
    ClipBinding* current = nullptr;
    RoutineHandle playRoutine;
    bool playing = false;
};

}  // namespace platform
