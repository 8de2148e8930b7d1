/*
 * Gives typed access to the player's stored progress, options and dates, each kept under a text
 * key in the shared settings store. On top of that it works out ranks from experience, day changes
 * from the last access, and which name-list indices are still free. The name pools, the experience
 * table and the sound override live in static memory, so they outlast any one manager.
 * SetNameListLengths has to run before the pools can offer an index, and the day checks have to be
 * asked before UpdateLastAccess.
 */
#include "standard/frame/PlayerPrefsManager.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/store/SettingsStore.h"
#include "standard/frame/Clock.h"
#include "standard/frame/PublishSettings.h"
#include "standard/frame/SingleInstance.h"

namespace standard {

PlayerPrefsManager* PlayerPrefsManager::Instance = nullptr;
// Entry n is the total experience at which rank n is completed, with 0 in entry 0.
// GetTotalMainRankExp extends the table as higher ranks are asked for.
std::vector<int32_t> PlayerPrefsManager::mainRankExpSumList;
int64_t PlayerPrefsManager::OfflineTime = 0;

namespace {

// A used-name pool: the indices of a name list not yet handed out, built once per run from its key.
struct NamePool {
    const char* key;
    // Length of the name list, so valid indices run from 0 to count - 1. It is 0 until
    // SetNameListLengths is called.
    int32_t count = 0;
    // False makes the next Unused call rebuild the list from the stored key.
    bool built = false;
    std::vector<int32_t> unused;
};

NamePool makePool{"UsedNameMake", 0, false, {}};
NamePool generatedPool{"UsedNameGenerated", 0, false, {}};
// While set, SoundState() returns this instead of the stored value. The setter still writes the
// store, and that value shows again once the override is cleared.
std::optional<bool> soundStateOverride;

// The store logs a failed write itself; the library's setters have nobody to hand the error to.
void PutInt(std::string_view key, int32_t value) {
    (void)platform::SettingsStore::Shared().SetInt(key, value);
}

void PutString(std::string_view key, std::string_view value) {
    (void)platform::SettingsStore::Shared().SetString(key, value);
}

// Callers compute in 64 bits and saturate here, so an extreme stored number ends at the int32
// limit instead of overflowing.
int32_t Clamp32(int64_t value) {
    return int32_t(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Any number but 0 counts as on, so a stored 2 is true here but false in ExactFlag.
bool Flag(std::string_view key, bool defaultValue) {
    return PlayerPrefsManager::GetProperty(key, defaultValue ? 1 : 0) != 0;
}

// "SoundState" and "HouseAdPopupState" are on only when exactly 1 is stored.
bool ExactFlag(std::string_view key, bool defaultValue) {
    return PlayerPrefsManager::GetProperty(key, defaultValue ? 1 : 0) == 1;
}

void SetFlag(std::string_view key, bool value) {
    PlayerPrefsManager::SetProperty(key, value ? 1 : 0);
}

// The id follows the stem directly: "ShowAdNum" and 3 give "ShowAdNum3".
std::string KeyWithId(const char* stem, int32_t id) {
    return stem + std::to_string(id);
}

// A stored index list, checked: a text that is not one reads as the empty list, with a warning.
std::string IndexListText(const char* key) {
    // The store is not corrected here, so a damaged text warns on each read until something
    // overwrites it. An empty text is a valid empty list and gives no warning.
    std::string text = platform::SettingsStore::Shared().GetString(key, "");
    if (PlayerPrefsManager::ParseIntList(text)) return text;
    platform::LogWarning(std::string("settings: \"") + key +
                         "\": stored text is not a comma-joined list of indices; read as empty");
    return {};
}

// A date-time from stored parts; one that is no date (tampered storage) reads as `fallback`.
DateTime StoredDate(const char* what, DateTime parts, DateTime fallback) {
    if (parts.IsValid()) return parts;
    platform::LogWarning(std::string("settings: ") + what + ": stored parts " + std::to_string(parts.year) +
                         "-" + std::to_string(parts.month) + "-" + std::to_string(parts.day) + " " +
                         std::to_string(parts.hour) + ":" + std::to_string(parts.minute) +
                         " are no date; read as " + fallback.ToString());
    return fallback;
}

// The house-ad dates are four keys under one stem (year, month, day, hour), defaulting to the release.
DateTime HouseAdDate(const std::string& stem, const char* what) {
    const PublishSettings& release = PublishSettings::Current();
    // Each missing part falls back to the release by itself, so a partly stored date mixes both
    // sources. StoredDate then checks the combination.
    DateTime parts{PlayerPrefsManager::GetProperty(stem + "Year", release.releaseYear),
                   PlayerPrefsManager::GetProperty(stem + "Month", release.releaseMonth),
                   PlayerPrefsManager::GetProperty(stem + "Day", release.releaseDay),
                   PlayerPrefsManager::GetProperty(stem + "Hour", release.releaseHour),
                   0,
                   0};
    return StoredDate(what, parts, release.ReleaseDate());
}

// Minutes and seconds are dropped, so a date at 14:35 reads back as 14:00.
void StoreHouseAdDate(const std::string& stem, const DateTime& dateTime) {
    PutInt(stem + "Year", dateTime.year);
    PutInt(stem + "Month", dateTime.month);
    PutInt(stem + "Day", dateTime.day);
    PutInt(stem + "Hour", dateTime.hour);
}

// Builds the pool from its key on first use and refills it when a later call finds it empty. With
// count 5 and "1,3" stored, the build leaves 0, 2 and 4; after AddUsed has taken those, the next
// call clears the key and returns 0 to 4. The result is the live list, which AddUsed shortens, so
// iterators and element references do not survive those calls.
const std::vector<int32_t>& Unused(NamePool& pool) {
    if (!pool.built) {
        pool.built = true;
        pool.unused.clear();
        // Stored indices outside 0 to count - 1 match nothing in the loop and have no effect on
        // the pool.
        std::vector<int32_t> used = PlayerPrefsManager::StringToIntList(IndexListText(pool.key));
        for (int32_t i = 0; i < pool.count; ++i) {
            auto found = std::find(used.begin(), used.end(), i);
            if (found != used.end()) {
                used.erase(found);  // each recorded occurrence cancels one index only
            } else {
                pool.unused.push_back(i);
            }
        }
    } else if (pool.unused.empty() && pool.count > 0) {
        // Every name was handed out: the pool starts over. With no name list there is nothing to start
        // over with, and clearing the key would wipe progress stored against the real list.
        PutString(pool.key, "");
        for (int32_t i = 0; i < pool.count; ++i) pool.unused.push_back(i);
    }
    return pool.unused;
}

void AddUsed(NamePool& pool, int32_t num) {
    // Runs first so that an exhausted pool starts over before num is recorded. The other way
    // round, the restart would clear the key with num already in it.
    Unused(pool);
    if (auto found = std::find(pool.unused.begin(), pool.unused.end(), num); found != pool.unused.end())
        pool.unused.erase(found);
    // The text is read again because the call above may have cleared it. "4" and 7 give "4,7"; num
    // is appended even when it was not in the pool.
    std::string used = IndexListText(pool.key);
    PutString(pool.key, used.empty() ? std::to_string(num) : used + "," + std::to_string(num));
}

}  // namespace

void PlayerPrefsManager::OnCreate() {
    if (!RegisterInstance(*this, Instance)) return;
    // With nothing stored FirstAccess() is true, so the first run writes false here. Code that
    // runs after this sees false, so it cannot use the flag to detect a first run.
    if (FirstAccess()) FirstAccess(false);
}

void PlayerPrefsManager::OnDestroy() {
    ReleaseInstance(*this, Instance);
}

platform::SettingsStore& PlayerPrefsManager::Store() {
    return platform::SettingsStore::Shared();
}

int32_t PlayerPrefsManager::GetProperty(std::string_view propertyName, int32_t defalultValue) {
    return Store().GetInt(propertyName, defalultValue);
}

void PlayerPrefsManager::SetProperty(std::string_view propertyName, int32_t value) {
    PutInt(propertyName, value);
}

// clang-format off
std::string PlayerPrefsManager::Name() { return Store().GetString("Name", "Player"); }
void PlayerPrefsManager::Name(std::string_view value) { PutString("Name", value); }
std::string PlayerPrefsManager::CountryName() { return Store().GetString("CountryName", ""); }
void PlayerPrefsManager::CountryName(std::string_view value) { PutString("CountryName", value); }
std::string PlayerPrefsManager::UsedNameMake() { return IndexListText("UsedNameMake"); }
// Writes the text only. A pool already built keeps its list until SetNameListLengths or
// ResetRunState makes it rebuild from the key.
void PlayerPrefsManager::UsedNameMake(std::string_view value) { PutString("UsedNameMake", value); }
std::string PlayerPrefsManager::UsedNameGenerated() { return IndexListText("UsedNameGenerated"); }
void PlayerPrefsManager::UsedNameGenerated(std::string_view value) { PutString("UsedNameGenerated", value); }
// The key's spelling is part of the stored data: changing it here or in the setter would lose the
// player's selection.
int32_t PlayerPrefsManager::SelectedCharacter() { return GetProperty("SelectedCharecter", 0); }
void PlayerPrefsManager::SelectedCharacter(int32_t value) { SetProperty("SelectedCharecter", value); }
int32_t PlayerPrefsManager::BestScore() { return GetProperty("BestScore", 0); }
void PlayerPrefsManager::BestScore(int32_t value) { SetProperty("BestScore", value); }
int32_t PlayerPrefsManager::Exp() { return GetProperty("Exp", 0); }
void PlayerPrefsManager::Exp(int32_t value) { SetProperty("Exp", value); }
int32_t PlayerPrefsManager::MainRank() {
    // Ranks start at 1 and end one past the table; a stored rank outside (a damaged or edited store)
    // would climb one rank per step or overflow the sums, so it reads as the nearest end.
    return std::clamp(GetProperty("MainRank", 1), 1, maxMainRank + 1);
}
// Stores the value as given; the limits are applied when it is read.
void PlayerPrefsManager::MainRank(int32_t value) { SetProperty("MainRank", value); }
bool PlayerPrefsManager::FirstAccess() { return Flag("FirstAccess", true); }
void PlayerPrefsManager::FirstAccess(bool value) { SetFlag("FirstAccess", value); }
bool PlayerPrefsManager::FinishTutorial() { return Flag("FinishTutorial", false); }
void PlayerPrefsManager::FinishTutorial(bool value) { SetFlag("FinishTutorial", value); }
int32_t PlayerPrefsManager::AccessDayNum() { return GetProperty("AccessDayNum", 0); }
void PlayerPrefsManager::AccessDayNum(int32_t value) { SetProperty("AccessDayNum", value); }
int32_t PlayerPrefsManager::AccessDayInRowNum() { return GetProperty("AccessDayInRowNum", 1); }
void PlayerPrefsManager::AccessDayInRowNum(int32_t value) { SetProperty("AccessDayInRowNum", value); }
int32_t PlayerPrefsManager::LastAccessYear() { return GetProperty("LastAccessYear", PublishSettings::Current().ReleaseDate().year); }
void PlayerPrefsManager::LastAccessYear(int32_t value) { SetProperty("LastAccessYear", value); }
int32_t PlayerPrefsManager::LastAccessMonth() { return GetProperty("LastAccessMonth", PublishSettings::Current().ReleaseDate().month); }
void PlayerPrefsManager::LastAccessMonth(int32_t value) { SetProperty("LastAccessMonth", value); }
int32_t PlayerPrefsManager::LastAccessDay() { return GetProperty("LastAccessDay", PublishSettings::Current().ReleaseDate().day); }
void PlayerPrefsManager::LastAccessDay(int32_t value) { SetProperty("LastAccessDay", value); }
// Hour and minute default to 0, while year, month and day default to the release.
int32_t PlayerPrefsManager::LastAccessHour() { return GetProperty("LastAccessHour", 0); }
void PlayerPrefsManager::LastAccessHour(int32_t value) { SetProperty("LastAccessHour", value); }
int32_t PlayerPrefsManager::LastAccessMinute() { return GetProperty("LastAccessMinute", 0); }
void PlayerPrefsManager::LastAccessMinute(int32_t value) { SetProperty("LastAccessMinute", value); }
bool PlayerPrefsManager::SoundState() { return soundStateOverride ? *soundStateOverride : ExactFlag("SoundState", true); }
void PlayerPrefsManager::SoundState(bool value) { SetFlag("SoundState", value); }
bool PlayerPrefsManager::PlayedTodayGame() { return Flag("PlayedTodayGame", false); }
void PlayerPrefsManager::PlayedTodayGame(bool value) { SetFlag("PlayedTodayGame", value); }
bool PlayerPrefsManager::RateApp() { return Flag("RateApp", false); }
void PlayerPrefsManager::RateApp(bool value) { SetFlag("RateApp", value); }
bool PlayerPrefsManager::Social() { return Flag("Social", false); }
void PlayerPrefsManager::Social(bool value) { SetFlag("Social", value); }
bool PlayerPrefsManager::TodayRateApp() { return Flag("TodayRateApp", false); }
void PlayerPrefsManager::TodayRateApp(bool value) { SetFlag("TodayRateApp", value); }
bool PlayerPrefsManager::HouseAdPopupState() { return ExactFlag("HouseAdPopupState", true); }
void PlayerPrefsManager::HouseAdPopupState(bool value) { SetFlag("HouseAdPopupState", value); }
int32_t PlayerPrefsManager::NativeIndex() { return GetProperty("NativeIndex", 0); }
void PlayerPrefsManager::NativeIndex(int32_t value) { SetProperty("NativeIndex", value); }
int32_t PlayerPrefsManager::NativeShowNum() { return GetProperty("NativeShowNum", 0); }
void PlayerPrefsManager::NativeShowNum(int32_t value) { SetProperty("NativeShowNum", value); }
bool PlayerPrefsManager::NativeClicked() { return Flag("NativeClicked", false); }
void PlayerPrefsManager::NativeClicked(bool value) { SetFlag("NativeClicked", value); }

// These single-part getters use the same keys that HouseAdDate builds from its stem, so the two
// must stay in step. They return the raw part, without the validity check that the whole date
// gets.
int32_t PlayerPrefsManager::LastUpdateHouseAdPopupYear() { return GetProperty("HouseAdPopupYear", PublishSettings::Current().releaseYear); }
int32_t PlayerPrefsManager::LastUpdateHouseAdPopupMonth() { return GetProperty("HouseAdPopupMonth", PublishSettings::Current().releaseMonth); }
int32_t PlayerPrefsManager::LastUpdateHouseAdPopupDay() { return GetProperty("HouseAdPopupDay", PublishSettings::Current().releaseDay); }
int32_t PlayerPrefsManager::LastUpdateHouseAdPopupHour() { return GetProperty("HouseAdPopupHour", PublishSettings::Current().releaseHour); }
int32_t PlayerPrefsManager::LastUpdateHouseAdNativeYear() { return GetProperty("HouseAdNativeYear", PublishSettings::Current().releaseYear); }
int32_t PlayerPrefsManager::LastUpdateHouseAdNativeMonth() { return GetProperty("HouseAdNativeMonth", PublishSettings::Current().releaseMonth); }
int32_t PlayerPrefsManager::LastUpdateHouseAdNativeDay() { return GetProperty("HouseAdNativeDay", PublishSettings::Current().releaseDay); }
int32_t PlayerPrefsManager::LastUpdateHouseAdNativeHour() { return GetProperty("HouseAdNativeHour", PublishSettings::Current().releaseHour); }
// clang-format on

CharacterState PlayerPrefsManager::GetCharacterState(int32_t id) {
    // An id with nothing stored reads as Lock.
    return CharacterState(GetProperty(KeyWithId("CharacterState", id), int32_t(CharacterState::Lock)));
}

void PlayerPrefsManager::SetCharacterState(int32_t id, CharacterState value) {
    SetProperty(KeyWithId("CharacterState", id), int32_t(value));
}

int32_t PlayerPrefsManager::GetShowAdNum(int32_t characterId) {
    return GetProperty(KeyWithId("ShowAdNum", characterId), 0);
}

void PlayerPrefsManager::SetShowAdNum(int32_t characterId, int32_t value) {
    SetProperty(KeyWithId("ShowAdNum", characterId), value);
}

// One bad part discards the whole moment, not just that part, and the release day is used instead.
// Seconds are not stored and read as 0.
DateTime PlayerPrefsManager::LastAccessDateTime() {
    DateTime parts{LastAccessYear(), LastAccessMonth(),  LastAccessDay(),
                   LastAccessHour(), LastAccessMinute(), 0};
    return StoredDate("last access", parts, PublishSettings::Current().ReleaseDate().Date());
}

// Compares the start of today with the full last access time. After an access on Monday at 22:10,
// Tuesday 00:05 gives true because Tuesday's midnight is later, while a second look on Monday at
// 23:00 gives false. A clock set back also gives false.
bool PlayerPrefsManager::CheckAfterDayAccess() {
    return Clock::Current().Now().Date() > LastAccessDateTime();
}

// True when less than one whole day lies between the last access and the start of today. After
// Monday 22:10, Tuesday's midnight is 1 h 50 min later, which is 0 whole days and true;
// Wednesday's is 25 h 50 min later, which is 1 and false.
bool PlayerPrefsManager::CheckVeryNextDayAccess() {
    if (!CheckAfterDayAccess()) return false;
    return WholeDays(Clock::Current().Now().Date() - LastAccessDateTime()) < 1;
}

// Overwrites the moment both day checks compare against, so after this they give false for the
// rest of the day. The clock is read once so that all five parts belong to the same moment, even
// at a change of minute or day.
void PlayerPrefsManager::UpdateLastAccess() {
    DateTime now = Clock::Current().Now();
    LastAccessYear(now.year);
    LastAccessMonth(now.month);
    LastAccessDay(now.day);
    LastAccessHour(now.hour);
    LastAccessMinute(now.minute);
}

DateTime PlayerPrefsManager::LastUpdateHouseAdPopup() {
    return HouseAdDate("HouseAdPopup", "house-ad pop-up update");
}

void PlayerPrefsManager::UpdateLastHouseAdPopupDate(const DateTime& dateTime) {
    StoreHouseAdDate("HouseAdPopup", dateTime);
}

DateTime PlayerPrefsManager::LastUpdateHouseAdNative() {
    return HouseAdDate("HouseAdNative", "house-ad list update");
}

void PlayerPrefsManager::UpdateLastHouseAdNativeDate(const DateTime& dateTime) {
    StoreHouseAdDate("HouseAdNative", dateTime);
}

// Rank 1 gives 50 and each further rank 5 less, so rank 10 gives 5, rank 11 gives 0 and rank 12
// gives -5. There is no floor at 0.
int32_t PlayerPrefsManager::GetIngameRankExp(int32_t ingameRank) {
    return Clamp32(55 - int64_t(ingameRank) * 5);
}

// The experience needed within one rank, equal to the step between the totals of mainRank - 1 and
// mainRank in GetTotalMainRankExp.
int32_t PlayerPrefsManager::GetMainRankExpInterval(int32_t mainRank) {
    return Clamp32(int64_t(mainRank) * expInterval);
}

int32_t PlayerPrefsManager::GetTotalMainRankExp(int32_t mainRank) {
    // Ranks come from storage too: a tampered rank must neither overflow the table nor grow it without
    // bound, so the table stops at the last rank whose total fits.
    if (mainRank < 0) return 0;
    if (mainRank > maxMainRank) return std::numeric_limits<int32_t>::max();
    if (mainRankExpSumList.empty()) mainRankExpSumList.push_back(0);
    // Each new entry adds its own rank's interval to the entry before, so the totals for ranks 1,
    // 2 and 3 are 1, 3 and 6 times expInterval. Entries already present are reused.
    while (int32_t(mainRankExpSumList.size()) <= mainRank) {
        const int32_t n = int32_t(mainRankExpSumList.size());
        mainRankExpSumList.push_back(mainRankExpSumList.back() + expInterval * n);
    }
    return mainRankExpSumList[size_t(mainRank)];
}

// Adds value to the stored experience and raises the rank to match. From rank 1 with no
// experience, a gain of 3 times expInterval reaches the totals of ranks 1 and 2 but not the 6
// times of rank 3, so the rank becomes 3. A negative value lowers the experience but not the rank.
void PlayerPrefsManager::TakeExp(int32_t value) {
    const int32_t total = Clamp32(int64_t(Exp()) + value);
    // The rank climbs one step at a time; only the rank reached is stored, since a large gain may pass
    // thousands of ranks and each store is a synced write.
    const int32_t start = MainRank();
    // The loop below also needs its bound on maxMainRank: past the table the total is the int32
    // maximum, which a saturated experience equals, so the comparison alone would keep climbing.
    int32_t rank = start;
    while (rank <= maxMainRank && total >= GetTotalMainRankExp(rank)) ++rank;
    if (rank != start) MainRank(rank);
    Exp(total);
}

// Experience gained since the current rank began, found by taking off the total of the rank
// before. Rank 1 takes off entry 0, which is 0. The result is negative if experience was lowered
// below the start of the rank.
int32_t PlayerPrefsManager::GetCurMainRankExp() {
    return Clamp32(int64_t(Exp()) - GetTotalMainRankExp(MainRank() - 1));
}

const std::vector<int32_t>& PlayerPrefsManager::UnusedNameMake() {
    return Unused(makePool);
}

const std::vector<int32_t>& PlayerPrefsManager::UnusedNameGenerated() {
    return Unused(generatedPool);
}

void PlayerPrefsManager::AddUsedNameMake(int32_t num) {
    AddUsed(makePool, num);
}

void PlayerPrefsManager::AddUsedNameGenerated(int32_t num) {
    AddUsed(generatedPool, num);
}

// Tells a bad text (no value) from an empty one (an empty list), which IndexListText relies on.
// "4,7" gives 4 and 7, while "4,,7", "4," and "4x" are refused as a whole. Negative numbers are
// accepted.
std::optional<std::vector<int32_t>> PlayerPrefsManager::ParseIntList(std::string_view str) {
    std::vector<int32_t> list;
    if (str.empty()) return list;
    size_t start = 0;
    while (true) {
        size_t comma = str.find(',', start);
        std::string_view piece =
            str.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        // from_chars takes no '+' and no spaces, as the stored form has neither.
        int32_t value = 0;
        auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // The end check refuses digits followed by other characters, and the error check refuses
        // numbers beyond int32. An empty piece comes from a doubled, leading or trailing comma.
        if (piece.empty() || error != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
        list.push_back(value);
        if (comma == std::string_view::npos) return list;
        start = comma + 1;
    }
}

// For callers that accept an empty list in place of an error; use ParseIntList to tell the two
// apart.
std::vector<int32_t> PlayerPrefsManager::StringToIntList(std::string_view str) {
    std::optional<std::vector<int32_t>> list = ParseIntList(str);
    if (list) return std::move(*list);
    platform::LogWarning("settings: index list text is not comma-joined decimal integers; read as empty");
    return {};
}

// Marks both pools for rebuilding, so the next use compares the stored indices with the new
// lengths. A pool asked for earlier was built with count 0 and is empty, but its key was left
// alone, so stored progress is picked up then. Negative counts are taken as 0.
void PlayerPrefsManager::SetNameListLengths(int32_t makeCount, int32_t generatedCount) {
    makePool.count = std::max(0, makeCount);
    generatedPool.count = std::max(0, generatedCount);
    makePool.built = generatedPool.built = false;
}

void PlayerPrefsManager::SetSoundStateOverride(std::optional<bool> value) {
    soundStateOverride = value;
}

// Clears what is held in memory and leaves the store, the registered instance and the pools'
// counts as they are. The pools are therefore rebuilt from their stored keys on next use, without
// another SetNameListLengths call.
void PlayerPrefsManager::ResetRunState() {
    mainRankExpSumList.clear();
    OfflineTime = 0;
    soundStateOverride.reset();
    for (NamePool* pool : {&makePool, &generatedPool}) {
        pool->built = false;
        pool->unused.clear();
    }
}

REGISTER_COMPONENT(PlayerPrefsManager, Behaviour)

}  // namespace standard
