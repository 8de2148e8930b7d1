// Indexes the sprites of the app's atlas by name and hands out character previews and stage
// thumbnails by number.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteAtlas.h"

namespace standard {

class SpriteAtlasManager : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("spriteAtlas", spriteAtlas);
        v("flagAtlas", flagAtlas);
    }

    /// Name pattern of stage thumbnails.
    static constexpr const char* stageNameFormat = "Stage_{0}";

    static SpriteAtlasManager* Instance;

    /// Registers and indexes spriteAtlas by sprite name, "(Clone)" removed; later names win.
    void OnCreate() override;
    void OnDestroy() override;
    bool HasFrameHooks() const override { return false; }

    /// The sprite of that name; null (logged) when the atlas holds none.
    std::shared_ptr<platform::Sprite> GetSprite(std::string_view name) const;
    /// The sprite named by `id` in decimal with at least two digits ("03").
    std::shared_ptr<platform::Sprite> GetSharkPreview(int id) const;
    /// The sprite "Stage_" + `stageNum` with at least two digits ("Stage_07").
    std::shared_ptr<platform::Sprite> GetStageThumbnail(int stageNum) const;

    /// At least two digits, the sign in front: 3 gives "03", 123 "123", -3 "-03".
    static std::string TwoDigits(int value);

    std::shared_ptr<platform::SpriteAtlas> spriteAtlas;
    /// Flags; indexed elsewhere.
    std::shared_ptr<platform::SpriteAtlas> flagAtlas;
    std::vector<std::shared_ptr<platform::Sprite>> sprites;
    std::map<std::string, std::shared_ptr<platform::Sprite>, std::less<>> spriteList;
};

}  // namespace standard
