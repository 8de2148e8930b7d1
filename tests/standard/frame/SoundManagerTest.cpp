/*
 * Drives SoundManager through its static calls on a silent device and reads the results from its
 * one-shot pool and its loop source. A one-shot becomes a pool stream, known by the latest stream
 * id, while the loop has one audio source of its own. Delays and timed stops advance with frames,
 * so the tests step the scene between a request and its effect. A new manager starts muted, so
 * RestoreSoundState has to run before a test can expect sound.
 */
#include <gtest/gtest.h>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Instantiate.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundPool.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "standard/frame/ClickSound.h"
#include "standard/frame/DeviceManager.h"
#include "standard/frame/ObjectManager.h"
#include "standard/frame/SoundManager.h"
#include "tests/standard/frame/FrameFixture.h"

using platform::Time;
using standard::SoundManager;
using standard::SoundType;
using P = standard::PlayerPrefsManager;

namespace {

class SoundManagerTest : public limber::testing::FrameFixture {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so the tests use manager and its
    // pool without further checks.
    void SetUp() override {
        FrameFixture::SetUp();
        platform::AudioDevice::UseSilent("tests");
        auto made = platform::AssetDatabase::LoadTemplate("frame/SoundManager");
        ASSERT_TRUE(made) << made.ErrorMessage();
        manager = platform::Instantiate(*made.Value(), scene).GetComponent<SoundManager>();
        ASSERT_NE(manager, nullptr);
        Step();  // the first frame loads the pool
        ASSERT_NE(manager->Pool(), nullptr);
    }
    // The sound type of the most recent one-shot while it sounds, else Count.
    SoundType Sounding() const {
        // File numbers run one above the sound types, leaving 0 for a stream that no longer
        // sounds: file 3 is SoundType(2).
        int file = manager->Pool()->StreamFile(manager->OneShotSoundId());
        return file == 0 ? SoundType::Count : SoundType(file - 1);
    }
    bool Looping() const { return manager->loopAudioSource->IsPlaying(); }
    SoundManager* manager = nullptr;
};

TEST_F(SoundManagerTest, TheLogoScreenIsSilentAndTheStoredChoiceReturnsAfterIt) {
    EXPECT_EQ(SoundManager::Instance, manager);
    // The logo silence lies over the stored choice instead of replacing it, so SoundState reads
    // false while the store still has no key. RestoreSoundState lifts it and the default, true,
    // shows again.
    EXPECT_FALSE(P::SoundState());
    EXPECT_TRUE(SoundManager::Mute());
    SoundManager::PlayOneShot(SoundType::Button);
    EXPECT_EQ(manager->Pool()->PlayingCount(), 0);
    EXPECT_EQ(platform::SettingsStore::Shared().GetInt("SoundState", -1), -1);  // nothing was stored

    SoundManager::RestoreSoundState();
    EXPECT_TRUE(P::SoundState());
    EXPECT_FALSE(SoundManager::Mute());
    SoundManager::PlayOneShot(SoundType::Button);
    EXPECT_EQ(Sounding(), SoundType::Button);
    EXPECT_FLOAT_EQ(manager->Pool()->StreamVolume(manager->OneShotSoundId()), 0.5f);  // the default scale
}

TEST_F(SoundManagerTest, TheSoundSwitchIsReadOnEveryPlay) {
    SoundManager::RestoreSoundState();
    P::SoundState(false);
    SoundManager::PlayOneShot(SoundType::Ring);
    SoundManager::PlayLoop(0, SoundType::TickTock);
    EXPECT_EQ(manager->Pool()->PlayingCount(), 0);
    EXPECT_FALSE(Looping());
    P::SoundState(true);
    SoundManager::PlayLoop(0, SoundType::TickTock);
    EXPECT_TRUE(Looping());
    P::SoundState(false);  // switching off does not stop what sounds
    EXPECT_TRUE(Looping());
}

TEST_F(SoundManagerTest, ASecondDelayedPlayReplacesTheFirstAndPausingDoesNotHoldItBack) {
    SoundManager::RestoreSoundState();
    SoundManager::DelayPlayOneShot(1, SoundType::Button);
    SoundManager::DelayPlayOneShot(1, SoundType::Flap);
    // Delays run on unscaled time. The step counts fit 60 frames a second: after 55 frames the
    // one-second delay is still open, after 65 it has ended.
    Time::timeScale = 0;  // the game is paused
    Step(55);
    EXPECT_EQ(manager->Pool()->PlayingCount(), 0);
    Step(10);
    EXPECT_EQ(Sounding(), SoundType::Flap);
    EXPECT_EQ(manager->Pool()->PlayingCount(), 1);  // only the second request played

    SoundManager::DelayPlayOneShot(0.5f, SoundType::Ring);
    Step(32);
    EXPECT_EQ(Sounding(), SoundType::Ring);
}

TEST_F(SoundManagerTest, ATimedLoopsStopStaysArmedForALoopStartedWithoutATime) {
    SoundManager::RestoreSoundState();
    // At 60 frames a second the stop falls at frame 180. Starting Slide after 60 frames without a
    // time of its own leaves that stop in place, so the loop sounds at frame 175 and is silent by
    // frame 185.
    SoundManager::PlayLoop(3, SoundType::Ring);
    Step(60);
    SoundManager::PlayLoop(0, SoundType::Slide);
    EXPECT_EQ(manager->loopAudioSource->clip, manager->audioClips[size_t(SoundType::Slide)]);
    Step(115);
    EXPECT_TRUE(Looping());
    Step(10);  // three seconds after the first loop began
    EXPECT_FALSE(Looping());
}

TEST_F(SoundManagerTest, StopLoopCancelsADelayedStartAndStopOneShotTheLatestStream) {
    SoundManager::RestoreSoundState();
    // The arguments are delay, playing time and sound, with 0 for no time limit. StopLoop comes 10
    // frames into a delay of about 30, and the 60 frames after it would reveal a start that was
    // not cancelled.
    SoundManager::PlayLoop(0.5f, 0, SoundType::TickTock);
    Step(10);
    SoundManager::StopLoop();
    Step(60);
    EXPECT_FALSE(Looping());

    SoundManager::PlayOneShot(SoundType::Ring);
    int first = manager->OneShotSoundId();
    SoundManager::PlayOneShot(SoundType::Ring);
    // SetVolumeOneShot and StopOneShot act on the stream that OneShotSoundId names, which is the
    // second one by now.
    SoundManager::SetVolumeOneShot(0.25f);
    EXPECT_FLOAT_EQ(manager->Pool()->StreamVolume(manager->OneShotSoundId()), 0.25f);
    SoundManager::StopOneShot();
    EXPECT_FALSE(manager->Pool()->IsPlaying(manager->OneShotSoundId()));
    EXPECT_TRUE(manager->Pool()->IsPlaying(first));  // earlier one-shots play out

    SoundManager::PlayLoop(0, SoundType::Wall);
    SoundManager::SetVolumeLoop(0.3f);
    EXPECT_FLOAT_EQ(manager->loopAudioSource->Volume(), 0.3f);
    SoundManager::Stop();
    EXPECT_FALSE(Looping());
}

TEST_F(SoundManagerTest, ASecondManagerDeactivatesItsNodeAndRequestsWithoutAManagerAreIgnored) {
    platform::Node& other = scene.CreateNode("Other");
    other.AddComponent<SoundManager>();
    EXPECT_FALSE(other.ActiveSelf());
    EXPECT_EQ(SoundManager::Instance, manager);

    // Destroying the manager clears Instance, and the static calls that follow must then return
    // without a manager. SoundState reads true because the unstored choice falls back to its
    // default.
    scene.DestroyImmediate(manager->GetNode());
    EXPECT_EQ(SoundManager::Instance, nullptr);
    SoundManager::PlayOneShot(SoundType::Button);
    SoundManager::DelayPlayOneShot(1, SoundType::Button);
    SoundManager::PlayLoop(1, 1, SoundType::Button);
    SoundManager::Stop();
    SoundManager::SetVolumeOneShot(1);
    EXPECT_TRUE(P::SoundState());  // the logo silence ended with its manager
}

TEST_F(SoundManagerTest, AButtonWithAClickSoundPlaysTheClick) {
    SoundManager::RestoreSoundState();
    platform::Node& node = scene.CreateNode("Button");
    auto& button = node.AddComponent<platform::Button>();
    node.AddComponent<standard::ClickSound>();
    // No frame is stepped between adding ClickSound and this click, so the component has to hook
    // onto the button when it is created.
    button.onClick.Invoke();
    EXPECT_EQ(Sounding(), SoundType::Button);
}

}  // namespace

namespace {

class ManagersTemplateTest : public limber::testing::FrameFixture {};

TEST_F(ManagersTemplateTest, TheFrameManagersLoadAndRegisterInOrder) {
    platform::AudioDevice::UseSilent("tests");
    auto made = platform::AssetDatabase::LoadTemplate("frame/Managers");
    ASSERT_TRUE(made) << made.ErrorMessage();
    platform::Instantiate(*made.Value(), scene);
    // Registration is complete as soon as Instantiate returns; the sound pool needs one frame
    // more.
    EXPECT_NE(P::Instance, nullptr);
    EXPECT_NE(standard::DeviceManager::Instance, nullptr);
    EXPECT_GT(standard::DeviceManager::ScreenRatio, 0);
    ASSERT_NE(SoundManager::Instance, nullptr);
    EXPECT_NE(standard::ObjectManager::Instance, nullptr);
    EXPECT_TRUE(SoundManager::Mute());  // the logo screen is silent
    Step();
    ASSERT_NE(SoundManager::Instance->Pool(), nullptr);
    SoundManager::RestoreSoundState();
    SoundManager::PlayOneShot(SoundType::Wall);
    EXPECT_EQ(SoundManager::Instance->Pool()->PlayingCount(), 1);
}

}  // namespace
