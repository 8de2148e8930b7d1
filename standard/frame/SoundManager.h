// Plays the app's short effects through the sound pool and its loops through one audio source, honours
// the persisted sound switch, and keeps the app silent while the logo screen shows. Delayed plays and
// the timed stop are routines in static slots, so a new request replaces a pending one; their waits
// are in real time, so pausing the game does not hold sounds back.
//
// A button plays the click when it carries a ClickSound component (see ClickSound.h); code plays it
// with SoundManager::PlayOneShot(SoundType::Button).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Behaviour.h"
#include "platform/time/Routine.h"
#include "standard/frame/SoundType.h"

namespace platform {
class AudioSource;
class SoundPool;
}  // namespace platform

namespace standard {

class SoundManager : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("oneShotAudioSource", oneShotAudioSource);
        v("loopAudioSource", loopAudioSource);
        v("audioClips", audioClips);
        v("audioClipsPaths", audioClipsPaths);
    }

    /// Volume scale of a one-shot when none is given.
    static constexpr float defaultVolumeScale = 0.5f;
    /// Streams of the short-sound pool.
    static constexpr int poolStreams = 6;

    static SoundManager* Instance;
    static platform::RoutineHandle delayStopLoopRoutine;
    static platform::RoutineHandle delayPlayOneShotRoutine;
    static platform::RoutineHandle delayPlayLoopRoutine;

    SoundManager();
    ~SoundManager() override;

    /// Registers (a second manager deactivates its node) and silences the app until RestoreSoundState.
    void OnCreate() override;
    /// Makes the sound pool and loads audioClipsPaths into it, one file per SoundType.
    void Start() override;
    void OnDestroy() override;
    bool HasFrameHooks() const override { return false; }

    /// True while the sound switch reads off.
    static bool Mute();
    /// Ends the logo-screen silence: the stored sound switch applies again.
    static void RestoreSoundState();
    /// Plays one short effect at `volumeScale` (0..1); nothing without an Instance or with sound off.
    static void PlayOneShot(SoundType soundType, float volumeScale = defaultVolumeScale);
    /// PlayOneShot(soundType) after `delayTime` real seconds; a second request first cancels this one.
    static void DelayPlayOneShot(float delayTime, SoundType soundType);
    /// Starts the loop of `soundType`; when `time` is not 0 it stops after `time` real seconds.
    static void PlayLoop(float time, SoundType soundType);
    /// PlayLoop(loopTime, soundType) after `delayTime` real seconds.
    static void PlayLoop(float delayTime, float loopTime, SoundType soundType);
    /// Cancels a delayed loop start and stops the loop (a pending timed stop stays armed).
    static void StopLoop();
    /// Cancels a delayed one-shot and stops the most recent one-shot stream.
    static void StopOneShot();
    static void Stop();
    /// Volume of the most recent one-shot stream.
    static void SetVolumeOneShot(float volumeScale);
    /// Volume of the loop source, 0..1.
    static void SetVolumeLoop(float volumeScale);

    /// The short-sound pool; null before the first frame or without paths.
    const platform::SoundPool* Pool() const { return pool.get(); }
    int OneShotSoundId() const { return oneShotSoundId; }

    platform::AudioSource* oneShotAudioSource = nullptr;
    platform::AudioSource* loopAudioSource = nullptr;
    /// Loops, indexed by SoundType.
    std::vector<std::shared_ptr<platform::AudioClip>> audioClips;
    /// One-shot files relative to the content folder, indexed by SoundType.
    std::vector<std::string> audioClipsPaths;

private:
    bool initSoundState = true;
    std::array<int, size_t(SoundType::Count)> fileIDs{};
    int oneShotSoundId = 0;
    std::unique_ptr<platform::SoundPool> pool;
};

}  // namespace standard
