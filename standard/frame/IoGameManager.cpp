#include "standard/frame/IoGameManager.h"

#include <algorithm>

#include "platform/assets/AssetDatabase.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Utf8.h"
#include "standard/frame/PlayerPrefsManager.h"
#include "standard/frame/SingleInstance.h"

namespace standard {

IoGameManager* IoGameManager::Instance = nullptr;

namespace {

const std::vector<std::string> noNames;

std::vector<std::string> LoadList(const std::string& file, bool names) {
    platform::Result<std::string> text = platform::AssetDatabase::LoadText(file);
    if (!text) {
        platform::LogWarning("IoGameManager: " + text.ErrorMessage() + "; the list is empty");
        return {};
    }
    return names ? IoGameManager::ReadNameList(text.Value()) : IoGameManager::ReadCountryList(text.Value());
}

// Calls the line handler with each line of `text` (LF or CR LF); false from it stops.
template <class F>
void ForEachLine(std::string_view text, F&& line) {
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        std::string_view piece = text.substr(start, end == std::string_view::npos ? text.size() - start : end - start);
        if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
        if (!line(piece) || end == std::string_view::npos) return;
        start = end + 1;
    }
}

// Base letters of U+00C0..U+017F where the letter is an ASCII letter with marks on it; '.' where it is
// a letter of its own (Æ, Ø, ß, Ł...), which a comparison ignoring diacritics keeps.
constexpr std::string_view kLatinBases =
    "AAAAAA.CEEEEIIII.NOOOOO..UUUUY.."
    "aaaaaa.ceeeeiiii.nooooo..uuuuy.y"
    "AaAaAaCcCcCcCcDd..EeEeEeEeEeGgGg"
    "GgGgHh..IiIiIiIiI...JjKk.LlLlLl."
    "...NnNnNn...OoOoOo..RrRrRrSsSsSs"
    "SsTtTt..UuUuUuUuUuUuWwYyYZzZzZz.";

// The text as a comparison ignoring diacritics sees it: marked Latin letters become their base
// letter, combining marks go, and the typographic apostrophe is the plain one (the system's country
// list writes "Côte d'Ivoire" with the plain one, the lookup key with the typographic one).
std::string Folded(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        size_t start = i;
        char32_t cp = platform::utf8::Next(text, i);
        if (cp >= 0x300 && cp <= 0x36F) continue;
        if (cp == U'\u2019') {
            out += '\'';
        } else if (cp >= 0xC0 && cp < 0xC0 + kLatinBases.size() && kLatinBases[cp - 0xC0] != '.') {
            out += kLatinBases[cp - 0xC0];
        } else {
            out.append(text.substr(start, i - start));
        }
    }
    return out;
}

std::string Digits(int32_t count, const std::function<int32_t(int32_t, int32_t)>& range) {
    std::string out;
    for (int32_t i = 0; i < count; ++i) out += char('0' + range(0, 10));
    return out;
}

}  // namespace

void IoGameManager::OnCreate() {
    if (!RegisterInstance(*this, Instance)) return;
    countryNames = LoadList(CountryNamesFile, false);
    countryNamesHigh = LoadList(CountryNamesHighFile, false);
    englishNamesMake = LoadList(EnglishNamesMakeFile, true);
    englishNamesGenerated = LoadList(EnglishNamesGeneratedFile, true);
    countryNamesOther.clear();
    for (const std::string& name : countryNames)
        if (std::find(countryNamesHigh.begin(), countryNamesHigh.end(), name) == countryNamesHigh.end())
            countryNamesOther.push_back(name);
    // The name pools of the settings count against these lists.
    PlayerPrefsManager::SetNameListLengths(int32_t(englishNamesMake.size()), int32_t(englishNamesGenerated.size()));

    flags.clear();
    flagList.clear();
    if (flagAtlas) flagAtlas->GetSprites(flags);
    for (const std::shared_ptr<platform::Sprite>& sprite : flags) {
        std::string name = sprite->Name();
        for (size_t at; (at = name.find("(Clone)")) != std::string::npos;) name.erase(at, 7);
        flagList[name] = sprite;  // a later sprite of the same name wins
    }
}

void IoGameManager::OnDestroy() {
    if (ReleaseInstance(*this, Instance)) PlayerPrefsManager::SetNameListLengths(0, 0);
}

const std::vector<std::string>& IoGameManager::CountryNames() {
    return Instance ? Instance->countryNames : noNames;
}
const std::vector<std::string>& IoGameManager::CountryNamesHigh() {
    return Instance ? Instance->countryNamesHigh : noNames;
}
const std::vector<std::string>& IoGameManager::EnglishNamesMake() {
    return Instance ? Instance->englishNamesMake : noNames;
}
const std::vector<std::string>& IoGameManager::EnglishNamesGenerated() {
    return Instance ? Instance->englishNamesGenerated : noNames;
}

int32_t IoGameManager::Range(int32_t low, int32_t high) {
    if (randomRange) return randomRange(low, high);
    return std::uniform_int_distribution<int32_t>(low, high - 1)(engine);
}

std::string IoGameManager::GenerateRandomName() {
    // Without a manager the draw still works, on an engine of its own.
    static std::mt19937 spare{std::random_device{}()};
    std::function<int32_t(int32_t, int32_t)> range = [](int32_t low, int32_t high) {
        if (Instance) return Instance->Range(low, high);
        return std::uniform_int_distribution<int32_t>(low, high - 1)(spare);
    };
    std::string name = "Player";
    for (int i = 0; i < 5; ++i)
        name += range(0, 2) == 1 ? char(range(97, 123)) : char(range(48, 57));  // digits 0 to 8, never 9
    return name;
}

std::string IoGameManager::DrawListName(bool make) {
    const std::vector<std::string>& list = make ? englishNamesMake : englishNamesGenerated;
    const std::vector<int32_t>& pool = make ? UnusedNameMake() : UnusedNameGenerated();
    // An empty list leaves nothing to draw; a generated name stands in.
    if (list.empty() || pool.empty()) return {};
    int32_t index = pool[size_t(Range(0, int32_t(pool.size())))];
    if (make) {
        AddUsedNameMake(index);
    } else {
        AddUsedNameGenerated(index);
    }
    return size_t(index) < list.size() ? list[size_t(index)] : std::string();
}

std::string IoGameManager::GetRandomName() {
    if (!Instance) return GenerateRandomName();
    IoGameManager& self = *Instance;
    int32_t r = self.Range(0, 100);
    if (r < 50) return GenerateRandomName();
    std::string name = self.DrawListName(r < 60);
    if (name.empty()) return GenerateRandomName();
    int32_t s = self.Range(0, 100);
    auto range = [&self](int32_t low, int32_t high) { return self.Range(low, high); };
    if (s < 10) {
        name += "_" + Digits(2, range);
    } else if (s < 40) {
        name += Digits(4, range);
    }
    return CutToCharacters(name, maxNameLength);
}

std::string IoGameManager::GetRandomCountryName() {
    if (!Instance) return {};
    IoGameManager& self = *Instance;
    int32_t r = self.Range(0, 100);
    if (r < 30) return PlayerPrefsManager::CountryName();
    // Drawing from the countries outside the frequent list is the draw "until not frequent" without its
    // endless loop when every country is frequent; a missing list falls back to the other one.
    const std::vector<std::string>* from = r >= 90 ? &self.countryNamesOther : &self.countryNamesHigh;
    if (from->empty()) from = r >= 90 ? &self.countryNamesHigh : &self.countryNames;
    if (from->empty()) return {};
    return (*from)[size_t(self.Range(0, int32_t(from->size())))];
}

std::string IoGameManager::FlagKey(std::string_view countryName) {
    std::string key = Folded(countryName) == "Reunion" ? "Reunion" : std::string(countryName);
    if (Folded(key) == Folded("Cote d\u2019Ivoire")) key = "Cote d\u2019Ivoire";
    return key;
}

std::shared_ptr<platform::Sprite> IoGameManager::GetCountryFlag(std::string_view countryName) {
    if (!Instance) return nullptr;
    auto found = Instance->flagList.find(FlagKey(countryName));
    return found == Instance->flagList.end() ? nullptr : found->second;
}

std::string IoGameManager::UsedNameMake() { return PlayerPrefsManager::UsedNameMake(); }
void IoGameManager::UsedNameMake(std::string_view value) { PlayerPrefsManager::UsedNameMake(value); }
std::string IoGameManager::UsedNameGenerated() { return PlayerPrefsManager::UsedNameGenerated(); }
void IoGameManager::UsedNameGenerated(std::string_view value) { PlayerPrefsManager::UsedNameGenerated(value); }
const std::vector<int32_t>& IoGameManager::UnusedNameMake() { return PlayerPrefsManager::UnusedNameMake(); }
const std::vector<int32_t>& IoGameManager::UnusedNameGenerated() {
    return PlayerPrefsManager::UnusedNameGenerated();
}
void IoGameManager::AddUsedNameMake(int32_t num) { PlayerPrefsManager::AddUsedNameMake(num); }
void IoGameManager::AddUsedNameGenerated(int32_t num) { PlayerPrefsManager::AddUsedNameGenerated(num); }

std::vector<std::string> IoGameManager::ReadCountryList(std::string_view text) {
    std::vector<std::string> list;
    if (text.empty()) return list;
    ForEachLine(text, [&](std::string_view line) {
        list.emplace_back(line);
        return true;
    });
    return list;
}

std::vector<std::string> IoGameManager::ReadNameList(std::string_view text) {
    std::vector<std::string> list;
    ForEachLine(text, [&](std::string_view line) {
        std::string_view field = line.substr(0, line.find('\t'));
        if (field.empty()) return false;
        list.emplace_back(field);
        return true;
    });
    return list;
}

std::string IoGameManager::CutToCharacters(std::string_view text, std::size_t characters) {
    size_t i = 0;
    for (size_t count = 0; count < characters && i < text.size(); ++count) platform::utf8::Next(text, i);
    return std::string(text.substr(0, i));
}

REGISTER_COMPONENT(IoGameManager, Behaviour)

}  // namespace standard
