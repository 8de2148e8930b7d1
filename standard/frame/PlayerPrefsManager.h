// Typed, named access to every value the library keeps across runs, on the settings store: player
// name and country, used-name pools, characters, experience and rank, access days, the sound switch,
// rating and social flags and house-ad bookkeeping. Every read goes to the store with the key's
// default; every write stores at once. Values read back from storage are checked: a malformed list or
// date reads as its default with a warning. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "standard/frame/CharacterState.h"
#include "standard/frame/DateTime.h"

namespace platform {
class SettingsStore;
}

namespace standard {

class PlayerPrefsManager : public platform::Behaviour {
public:
    /// Experience step per main rank.
    static constexpr int32_t expInterval = 25;
    /// Highest rank whose cumulative experience fits a 32-bit integer; ranks above it cost INT32_MAX.
    static constexpr int32_t maxMainRank = 13'106;

    static PlayerPrefsManager* Instance;
    /// Cumulative experience table: element k is the total needed to leave rank k. Grows on use.
    static std::vector<int32_t> mainRankExpSumList;
    /// Time between the stored last access and the start of this run (ticks); in memory only.
    static int64_t OfflineTime;

    void OnCreate() override;
    void OnDestroy() override;
    bool HasFrameHooks() const override { return false; }

    static void Init() {}

    /// Integer under the caller's own key, or `defalultValue`.
    static int32_t GetProperty(std::string_view propertyName, int32_t defalultValue);
    static void SetProperty(std::string_view propertyName, int32_t value);

    static std::string Name();
    static void Name(std::string_view value);
    static std::string CountryName();
    static void CountryName(std::string_view value);
    /// The comma-joined used-name indices; a malformed stored text reads as empty (with a warning).
    static std::string UsedNameMake();
    static void UsedNameMake(std::string_view value);
    static std::string UsedNameGenerated();
    static void UsedNameGenerated(std::string_view value);
    static int32_t SelectedCharacter();
    static void SelectedCharacter(int32_t value);
    static int32_t BestScore();
    static void BestScore(int32_t value);
    static int32_t Exp();
    static void Exp(int32_t value);
    static int32_t MainRank();
    static void MainRank(int32_t value);
    static bool FirstAccess();
    static void FirstAccess(bool value);
    static bool FinishTutorial();
    static void FinishTutorial(bool value);
    static int32_t AccessDayNum();
    static void AccessDayNum(int32_t value);
    static int32_t AccessDayInRowNum();
    static void AccessDayInRowNum(int32_t value);
    static int32_t LastAccessYear();
    static void LastAccessYear(int32_t value);
    static int32_t LastAccessMonth();
    static void LastAccessMonth(int32_t value);
    static int32_t LastAccessDay();
    static void LastAccessDay(int32_t value);
    static int32_t LastAccessHour();
    static void LastAccessHour(int32_t value);
    static int32_t LastAccessMinute();
    static void LastAccessMinute(int32_t value);
    /// Sound on; reads false while the sound manager silences the logo screen (SetSoundStateOverride).
    static bool SoundState();
    static void SoundState(bool value);
    static bool PlayedTodayGame();
    static void PlayedTodayGame(bool value);
    static bool RateApp();
    static void RateApp(bool value);
    static bool Social();
    static void Social(bool value);
    static bool TodayRateApp();
    static void TodayRateApp(bool value);
    static bool HouseAdPopupState();
    static void HouseAdPopupState(bool value);
    static int32_t NativeIndex();
    static void NativeIndex(int32_t value);
    static int32_t NativeShowNum();
    static void NativeShowNum(int32_t value);
    static bool NativeClicked();
    static void NativeClicked(bool value);

    static int32_t LastUpdateHouseAdPopupYear();
    static int32_t LastUpdateHouseAdPopupMonth();
    static int32_t LastUpdateHouseAdPopupDay();
    static int32_t LastUpdateHouseAdPopupHour();
    static int32_t LastUpdateHouseAdNativeYear();
    static int32_t LastUpdateHouseAdNativeMonth();
    static int32_t LastUpdateHouseAdNativeDay();
    static int32_t LastUpdateHouseAdNativeHour();

    static CharacterState GetCharacterState(int32_t id);
    static void SetCharacterState(int32_t id, CharacterState value);
    static int32_t GetShowAdNum(int32_t characterId);
    static void SetShowAdNum(int32_t characterId, int32_t value);

    /// The five last-access parts, seconds 0; a stored date that is no date reads as the release date.
    static DateTime LastAccessDateTime();
    /// True when the last access lies on an earlier calendar day than today.
    static bool CheckAfterDayAccess();
    /// True when the last access was on the previous calendar day, after its 00:00.
    static bool CheckVeryNextDayAccess();
    /// Stores the current local year, month, day, hour and minute as the last access.
    static void UpdateLastAccess();
    static DateTime LastUpdateHouseAdPopup();
    static void UpdateLastHouseAdPopupDate(const DateTime& dateTime);
    static DateTime LastUpdateHouseAdNative();
    static void UpdateLastHouseAdNativeDate(const DateTime& dateTime);

    static void TakeExp(int32_t value);
    static int32_t GetIngameRankExp(int32_t ingameRank);
    static int32_t GetMainRankExpInterval(int32_t mainRank);
    static int32_t GetCurMainRankExp();
    /// Element mainRank of the cumulative table; 0 below rank 0 and INT32_MAX above maxMainRank.
    static int32_t GetTotalMainRankExp(int32_t mainRank);

    /// Indices into the name list not yet handed out, ascending; refilled when all were handed out.
    static const std::vector<int32_t>& UnusedNameMake();
    static const std::vector<int32_t>& UnusedNameGenerated();
    static void AddUsedNameMake(int32_t num);
    static void AddUsedNameGenerated(int32_t num);
    /// The decimal pieces of a comma-joined text, in order; "" gives an empty list. A text that is not
    /// such a list gives an empty list with a warning.
    static std::vector<int32_t> StringToIntList(std::string_view str);
    /// The same, with no warning: nullopt for a malformed text.
    static std::optional<std::vector<int32_t>> ParseIntList(std::string_view str);

    /// Lengths of the two English-name lists the pools count against: IoGameManager's, set when it
    /// loads them (0 until then, and a pool of an absent list never clears its key).
    static void SetNameListLengths(int32_t makeCount, int32_t generatedCount);
    /// While set, SoundState reads this instead of the store (the sound manager's logo silence).
    static void SetSoundStateOverride(std::optional<bool> value);
    /// Forgets the in-memory state (cached pools, table, override, OfflineTime) for a fresh run.
    static void ResetRunState();

private:
    static platform::SettingsStore& Store();
};

}  // namespace standard
