/*
 * Fills a name-to-sprite map when the registered instance is created and answers lookups from it.
 * Creation must come before any lookup. The numbered lookups only build a name and go through the
 * same search, so a miss is logged in one place and yields null.
 */
#include "standard/frame/SpriteAtlasManager.h"

#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/core/ShownText.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "standard/frame/SingleInstance.h"

namespace standard {

SpriteAtlasManager* SpriteAtlasManager::Instance = nullptr;

namespace {

std::string WithoutClone(std::string name) {
    static constexpr std::string_view clone = "(Clone)";
    // Each search starts again from the front, so stacked markers go too: "A(Clone)(Clone)" ends
    // as "A".
    for (size_t at = name.find(clone); at != std::string::npos; at = name.find(clone))
        name.erase(at, clone.size());
    return name;
}

}  // namespace

void SpriteAtlasManager::OnCreate() {
    // An instance that fails to register leaves here with an empty map, so its own lookups find
    // nothing.
    if (!RegisterInstance(*this, Instance)) return;
    if (!spriteAtlas) return;
    sprites.clear();
    spriteList.clear();
    spriteAtlas->GetSprites(sprites);
    for (const auto& sprite : sprites) spriteList[WithoutClone(sprite->Name())] = sprite;
}

void SpriteAtlasManager::OnDestroy() {
    ReleaseInstance(*this, Instance);
}

std::shared_ptr<platform::Sprite> SpriteAtlasManager::GetSprite(std::string_view name) const {
    if (auto found = spriteList.find(name); found != spriteList.end()) return found->second;
    platform::LogWarning(
        GetNode().Path() + ": SpriteAtlasManager: no sprite " + platform::QuotedText(name) + " in " +
        (spriteAtlas ? "atlas " + platform::QuotedText(spriteAtlas->Name()) : std::string("an unset atlas")));
    return nullptr;
}

std::string SpriteAtlasManager::TwoDigits(int value) {
    // Widened first because the absolute value of the smallest int does not fit in an int.
    std::string digits = std::to_string(std::llabs(static_cast<long long>(value)));
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

std::shared_ptr<platform::Sprite> SpriteAtlasManager::GetSharkPreview(int id) const {
    return GetSprite(TwoDigits(id));
}

std::shared_ptr<platform::Sprite> SpriteAtlasManager::GetStageThumbnail(int stageNum) const {
    return GetSprite("Stage_" + TwoDigits(stageNum));
}

REGISTER_COMPONENT(SpriteAtlasManager, Behaviour)

}  // namespace standard
