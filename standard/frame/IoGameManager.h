// Made-up display names and countries for computer-controlled players, and the flag of a country. Names
// come from two packaged English name lists, handed out without repetition until a list is used up
// (progress kept in the settings store through PlayerPrefsManager's name pools, which count against
// these lists), or are "Player" and five random characters. Countries come from two packaged lists
// with fixed odds, or are the player's own. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteAtlas.h"

namespace standard {

class IoGameManager : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("flagAtlas", flagAtlas);
        v("CountryNamesFile", CountryNamesFile);
        v("CountryNamesHighFile", CountryNamesHighFile);
        v("EnglishNamesMakeFile", EnglishNamesMakeFile);
        v("EnglishNamesGeneratedFile", EnglishNamesGeneratedFile);
    }

    // Names of the packaged text resources (read as "Data/" + name).
    static constexpr const char* countryNamesName = "country_names";
    static constexpr const char* countryNamesHighName = "country_names_high";
    static constexpr const char* englishNamesMakeName = "english_names_make";
    static constexpr const char* englishNamesGeneratedName = "english_names_generated";
    // Tables of games that keep characters; this game keeps none.
    static constexpr const char* characterListName = "character_list";
    static constexpr const char* characterColorName = "character_color";
    static constexpr const char* characterOrderName = "character_order";
    static constexpr const char* characterUnlockName = "character_unlock";
    /// Longest name GetRandomName hands out from the lists, in characters (code points).
    static constexpr std::size_t maxNameLength = 11;

    static IoGameManager* Instance;

    /// Registers, loads the four lists and indexes the flag atlas by sprite name ("(Clone)" removed).
    void OnCreate() override;
    void OnDestroy() override;
    bool HasFrameHooks() const override { return false; }

    /// The registered instance's lists; empty without one.
    static const std::vector<std::string>& CountryNames();
    static const std::vector<std::string>& CountryNamesHigh();
    static const std::vector<std::string>& EnglishNamesMake();
    static const std::vector<std::string>& EnglishNamesGenerated();

    /// Half the time GenerateRandomName(); otherwise a list name not handed out since its list was last
    /// used up, maybe with digits, at most maxNameLength characters. An empty list gives a generated name.
    static std::string GetRandomName();
    /// "Player" and five characters, each a lowercase letter or a digit 0 to 8.
    static std::string GenerateRandomName();
    /// The player's stored country (30 %), a frequently drawn one (60 %) or another one (10 %). Always
    /// returns: with no other country a frequently drawn one, with no frequent list any country.
    static std::string GetRandomCountryName();
    /// The flag sprite of a country name, or null. "Réunion" and "Côte d'Ivoire" are looked up under
    /// the fixed keys "Reunion" and "Cote d’Ivoire", compared ignoring diacritics and apostrophe forms.
    static std::shared_ptr<platform::Sprite> GetCountryFlag(std::string_view countryName);

    // The used-name pools (the settings keys "UsedNameMake" and "UsedNameGenerated").
    static std::string UsedNameMake();
    static void UsedNameMake(std::string_view value);
    static std::string UsedNameGenerated();
    static void UsedNameGenerated(std::string_view value);
    static const std::vector<int32_t>& UnusedNameMake();
    static const std::vector<int32_t>& UnusedNameGenerated();
    static void AddUsedNameMake(int32_t num);
    static void AddUsedNameGenerated(int32_t num);

    /// Country file lines, each taken whole (LF or CR LF); a final line break gives an empty entry.
    static std::vector<std::string> ReadCountryList(std::string_view text);
    /// Name file: the first tab-separated field of each line, up to the first line whose field is empty.
    static std::vector<std::string> ReadNameList(std::string_view text);
    /// The key GetCountryFlag looks a name up under.
    static std::string FlagKey(std::string_view countryName);
    /// `text` cut to its first `characters` UTF-8 code points (never inside one).
    static std::string CutToCharacters(std::string_view text, std::size_t characters);

    std::shared_ptr<platform::SpriteAtlas> flagAtlas;
    std::string CountryNamesFile = std::string("Data/") + countryNamesName;
    std::string CountryNamesHighFile = std::string("Data/") + countryNamesHighName;
    std::string EnglishNamesMakeFile = std::string("Data/") + englishNamesMakeName;
    std::string EnglishNamesGeneratedFile = std::string("Data/") + englishNamesGeneratedName;

    // run-time state, not read from content
    std::vector<std::shared_ptr<platform::Sprite>> flags;
    std::map<std::string, std::shared_ptr<platform::Sprite>, std::less<>> flagList;
    /// Uniform integer in [low, high), low < high; a seeded engine unless a test sets another.
    std::function<int32_t(int32_t low, int32_t high)> randomRange;

private:
    int32_t Range(int32_t low, int32_t high);
    std::string DrawListName(bool make);

    std::vector<std::string> countryNames, countryNamesHigh, englishNamesMake, englishNamesGenerated;
    /// The entries of countryNames not in countryNamesHigh, with repeats: the rare draw's candidates.
    std::vector<std::string> countryNamesOther;
    std::mt19937 engine{std::random_device{}()};
};

}  // namespace standard
