// Teaches the asset database and the content loader the UI's asset kinds: sprites ("ui/button", or
// "ui/icons#03" for one sprite of an atlas), sprite atlases and fonts.
#include <filesystem>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/FieldReaders.h"
#include "platform/core/ShownText.h"
#include "platform/ui/Font.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteAtlas.h"

namespace platform {
namespace {

// Splits the name at its first '#', loads the atlas named before it and picks the sprite named
// after it: "ui/icons#03" gives atlas "ui/icons" and sprite "03".
Result<std::shared_ptr<Sprite>> LoadSprite(std::string_view name) {
    std::string_view atlasName = name, spriteName;
    if (auto hash = name.find('#'); hash != std::string_view::npos) {
        atlasName = name.substr(0, hash);
        spriteName = name.substr(hash + 1);
    }
    Result<std::shared_ptr<SpriteAtlas>> atlas = AssetDatabase::Load<SpriteAtlas>(atlasName);
    if (!atlas) return Error{atlas.ErrorMessage()};
    // Reached without a '#' and also when nothing follows it, so "ui/icons#" resolves like
    // "ui/icons".
    if (spriteName.empty()) {
        // A plain picture is one sprite named after its file.
        std::string stem = std::filesystem::path(std::string(atlasName)).filename().string();
        if (auto sprite = atlas.Value()->GetSprite(stem)) return sprite;
        // A lone sprite is unambiguous whatever it is called, so it is returned even when its name
        // differs from the file's.
        if (atlas.Value()->SpriteCount() == 1) {
            std::vector<std::shared_ptr<Sprite>> all;
            atlas.Value()->GetSprites(all);
            return all.front();
        }
        return Error{std::string(name) + ": the atlas holds several sprites; name one as \"" +
                     std::string(atlasName) + "#name\""};
    }
    if (auto sprite = atlas.Value()->GetSprite(spriteName)) return sprite;
    return Error{std::string(name) + ": no sprite " + QuotedText(spriteName) + " in the atlas"};
}

Result<std::shared_ptr<Font>> LoadFont(std::string_view name) {
    // Tested before any asset is read, so an asset file of this name is never looked up.
    if (name == "DejaVuSans") {
        if (auto font = Font::Default()) return font;
        return Error{"DejaVuSans: the system font is not installed"};
    }
    Result<std::string> bytes = AssetDatabase::ReadAsset(name, ".ttf");
    if (!bytes) return Error{bytes.ErrorMessage()};
    // The bytes are moved into the font rather than copied, so `bytes` must not be read after this
    // call.
    Result<std::unique_ptr<Font>> font =
        Font::FromBytes(std::string(name), std::move(bytes.Value()), std::string(name) + ".ttf");
    if (!font) return Error{font.ErrorMessage()};
    return std::shared_ptr<Font>(std::move(font.Value()));
}

// The initialiser runs the registrations during static initialisation. The order across source
// files is unspecified, so another file's static initialiser cannot count on these loaders being
// present.
const bool registered = [] {
    AssetDatabase::SetLoader<SpriteAtlas>(&SpriteAtlas::Load);
    AssetDatabase::SetLoader<Sprite>(&LoadSprite);
    AssetDatabase::SetLoader<Font>(&LoadFont);
    FieldReaders::SetAssetReader<Sprite>("Sprite");
    FieldReaders::SetAssetReader<SpriteAtlas>("SpriteAtlas");
    FieldReaders::SetAssetReader<Font>("Font");
    return true;
}();

}  // namespace
}  // namespace platform
