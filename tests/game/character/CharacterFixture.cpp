#include "tests/game/character/CharacterFixture.h"

#include "game/character/GripRing.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace limber::testing {

game::IKHandleUI& CharacterFixture::Grip(platform::Node& handle) {
    platform::Node& node = scene.CreateNode("Grip", &handle);
    node.SetLocalPosition({0, 0, 0});
    node.SetLocalScale(platform::vec3(0.001f));
    node.SetActive(false);  // a canvas must know it is world-space before it first lays itself out
    node.AddComponent<platform::RectTransform>().SetSizeDelta({150, 150});
    node.AddComponent<platform::Canvas>().renderMode = platform::RenderMode::WorldSpace;
    node.AddComponent<game::GripRing>();
    auto& grip = node.AddComponent<game::IKHandleUI>();
    node.SetActive(true);
    return grip;
}

}  // namespace limber::testing
