/*
 * Plays one-shots from a SoundPool and a single loop through an AudioSource, checking the player's
 * sound switch when a sound is about to start. OnCreate silences the switch in memory, Start loads
 * the pool, and RestoreSoundState ends the silence. Delayed plays and the timed loop stop run as
 * routines on the instance, each kind with its own static handle, and end in the same static calls
 * a caller would use. Without a registered instance the play, stop and volume calls do nothing.
 */
#include "standard/frame/SoundManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundPool.h"
#include "platform/core/Log.h"
#include "platform/scene/Node.h"
#include "standard/frame/PlayerPrefsManager.h"
#include "standard/frame/SingleInstance.h"
#include "standard/util/BehaviourExtensions.h"

namespace standard {

using standard::BehaviourExtensions::DelayExecuteRoutine;
using standard::BehaviourExtensions::RestartRoutine;

SoundManager* SoundManager::Instance = nullptr;
platform::RoutineHandle SoundManager::delayStopLoopRoutine;
platform::RoutineHandle SoundManager::delayPlayOneShotRoutine;
platform::RoutineHandle SoundManager::delayPlayLoopRoutine;

SoundManager::SoundManager() = default;
SoundManager::~SoundManager() = default;

void SoundManager::OnCreate() {
    if (!RegisterInstance(*this, Instance)) return;
    // The logo screen is silent: the switch reads off in memory only, so the player's stored choice
    // survives an app that ends before the logo does.
    initSoundState = PlayerPrefsManager::SoundState();
    // Must follow the read above: once the override is set, SoundState answers false and
    // initSoundState would record that instead of the player's choice.
    PlayerPrefsManager::SetSoundStateOverride(false);
}

void SoundManager::Start() {
    if (Instance != this || audioClipsPaths.empty()) return;
    if (audioClipsPaths.size() < size_t(SoundType::Count)) {
        platform::LogWarning(GetNode().Path() + ": SoundManager: audioClipsPaths holds " +
                             std::to_string(audioClipsPaths.size()) + " paths, not one per sound type; the " +
                             "missing ones play nothing");
    }
    pool = std::make_unique<platform::SoundPool>(poolStreams);
    // 0 marks a slot with no sound, which PlayOneShot skips. If there are five slots and three
    // paths, slots 3 and 4 stay 0; paths beyond the last slot are ignored.
    fileIDs.fill(0);
    for (size_t i = 0; i < fileIDs.size() && i < audioClipsPaths.size(); ++i)
        fileIDs[i] = pool->Load(audioClipsPaths[i]);
}

void SoundManager::OnDestroy() {
    // A rejected duplicate stops here, so its destruction neither lifts the silence nor clears the
    // handles the registered manager is using.
    if (!ReleaseInstance(*this, Instance)) return;
    PlayerPrefsManager::SetSoundStateOverride(std::nullopt);
    // The handles are static and outlive this manager, so they are cleared for the next one.
    delayStopLoopRoutine.Reset();
    delayPlayOneShotRoutine.Reset();
    delayPlayLoopRoutine.Reset();
}

// Also true during the logo silence, whatever the store holds.
bool SoundManager::Mute() {
    return !PlayerPrefsManager::SoundState();
}

void SoundManager::RestoreSoundState() {
    // The override has to go first, or the comparison below would see its false instead of the
    // stored value. The store is written only when it differs from the value OnCreate recorded.
    PlayerPrefsManager::SetSoundStateOverride(std::nullopt);
    if (Instance && PlayerPrefsManager::SoundState() != Instance->initSoundState)
        PlayerPrefsManager::SoundState(Instance->initSoundState);
}

void SoundManager::PlayOneShot(SoundType soundType, float volumeScale) {
    if (!Instance || !PlayerPrefsManager::SoundState()) return;
    SoundManager& self = *Instance;
    const auto index = size_t(soundType);
    // Without a pool (no paths, or before the first frame) a one-shot plays nothing.
    if (!self.pool || index >= self.fileIDs.size() || self.fileIDs[index] == 0) return;
    self.oneShotSoundId = self.pool->Play(self.fileIDs[index], 1.0f, -1.0f, 1, 0, 1.0f);
    // The volume is applied to the id Play just returned. Only the latest id is kept, so
    // StopOneShot and SetVolumeOneShot cannot reach an earlier one-shot that is still sounding.
    self.pool->SetVolume(self.oneShotSoundId, volumeScale, -1.0f);
}

// The sound switch is checked when the delay ends, inside PlayOneShot, so a change made while
// waiting still counts.
void SoundManager::DelayPlayOneShot(float delayTime, SoundType soundType) {
    if (!Instance) return;
    RestartRoutine(*Instance, delayPlayOneShotRoutine,
                   DelayExecuteRoutine(
                       delayTime, [soundType] { PlayOneShot(soundType, defaultVolumeScale); }, true));
}

void SoundManager::PlayLoop(float time, SoundType soundType) {
    if (!Instance || !PlayerPrefsManager::SoundState()) return;
    SoundManager& self = *Instance;
    if (self.loopAudioSource) {
        const auto index = size_t(soundType);
        // Loops take their clip from audioClips, not from the pool; a type beyond that list clears
        // the clip, so the previous loop's clip is not played again.
        self.loopAudioSource->clip = index < self.audioClips.size() ? self.audioClips[index] : nullptr;
        self.loopAudioSource->SetLoop(true);
        self.loopAudioSource->Play();
    }
    // A loop of time 0 leaves the slot alone: a stop still pending from an earlier timed loop stops this one.
    if (time != 0)
        RestartRoutine(self, delayStopLoopRoutine,
                       DelayExecuteRoutine(
                           time, [] { StopLoop(); }, true));
}

// The loop time counts from the delayed start: delay 2 and loop time 3 start the loop at 2 and
// stop it at 5.
void SoundManager::PlayLoop(float delayTime, float loopTime, SoundType soundType) {
    if (!Instance) return;
    RestartRoutine(*Instance, delayPlayLoopRoutine,
                   DelayExecuteRoutine(
                       delayTime, [loopTime, soundType] { PlayLoop(loopTime, soundType); }, true));
}

void SoundManager::StopLoop() {
    if (!Instance) return;
    // Cancels a loop that is still waiting to start. This also happens when a timed loop's own
    // stop fires: with a stop due at 3, a delayed loop due at 5 does not begin.
    Instance->StopRoutine(delayPlayLoopRoutine);
    if (platform::AudioSource* source = Instance->loopAudioSource) {
        source->SetLoop(false);
        source->Stop();
    }
}

void SoundManager::StopOneShot() {
    if (!Instance) return;
    Instance->StopRoutine(delayPlayOneShotRoutine);
    if (Instance->pool) Instance->pool->Stop(Instance->oneShotSoundId);
}

void SoundManager::Stop() {
    if (!Instance) return;
    StopLoop();
    StopOneShot();
}

// Affects the latest one-shot alone; the next PlayOneShot sets its own volume.
void SoundManager::SetVolumeOneShot(float volumeScale) {
    if (!Instance || !Instance->pool) return;
    Instance->pool->SetVolume(Instance->oneShotSoundId, volumeScale, -1.0f);
}

// PlayLoop sets no volume itself, so what is set here is not undone by starting another loop.
void SoundManager::SetVolumeLoop(float volumeScale) {
    if (!Instance || !Instance->loopAudioSource) return;
    Instance->loopAudioSource->SetVolume(volumeScale);
}

REGISTER_COMPONENT(SoundManager, Behaviour)

}  // namespace standard
