// A headless engine with a floor on the layer "Ground" and the camera of a stage, plus helpers that load
// the character template (optionally with another model) and build single IK controls the way a
// transplant leaves them.
#pragma once

#include <functional>
#include <string>

#include "game/character/ActorNew.h"
#include "game/character/IKControl.h"
#include "game/character/IKHandleUI.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ContentLoader.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/Layers.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace limber::testing {

class CharacterFixture : public PhysicsFixture {
protected:
    static constexpr int kGround = 8;

    CharacterFixture() {
        platform::AssetDatabase::Project();  // the project's layer table: "Ground" is layer 8
        platform::Screen::width = 1080;
        platform::Screen::height = 1920;
        game::IKHandleUI::onAnyRelease.Clear();
    }
    ~CharacterFixture() override { game::IKHandleUI::onAnyRelease.Clear(); }

    /// An orthographic stage camera on the negative z side, tagged "MainCamera".
    platform::Camera& StageCamera(platform::vec3 position = {0, 1.25f, -10}, float size = 2.3f,
                                  const char* name = "Camera") {
        platform::Node& node = scene.CreateNode(name);
        node.SetTag("MainCamera");
        node.SetPosition(position);
        auto& camera = node.AddComponent<platform::Camera>();
        camera.orthographic = true;
        camera.orthographicSize = size;
        return camera;
    }

    platform::Node& GroundFloor() { return Floor(kGround); }

    /// The character template at `position`, its model swapped for `model` when given. Creation hooks
    /// have run; the first frame (the transplant) has not.
    game::ActorNew& LoadActor(platform::vec3 position = {0, 0, 0}, const std::string& model = "",
                              const std::string& name = "Player") {
        std::string text = "{ \"template\": \"characters/Actor\", \"name\": \"" + name +
                           "\", \"position\": [" + std::to_string(position.x) + ", " +
                           std::to_string(position.y) + ", " + std::to_string(position.z) + "]";
        if (!model.empty()) text += ", \"set\": { \"Model\": { \"template\": \"" + model + "\" } }";
        text += " }";
        auto loaded = platform::ContentLoader::LoadTree("test/" + name + ".json", text, scene);
        EXPECT_TRUE(loaded) << loaded.ErrorMessage();
        return *loaded.Value()->GetComponent<game::ActorNew>();
    }

    /// A node at `position` under `parent` whose IKControl is configured by `setUp` before it is created.
    game::IKControl& Control(const char* name, platform::vec3 position,
                             const std::function<void(game::IKControl&)>& setUp,
                             platform::Node* parent = nullptr) {
        platform::Node& node = scene.CreateNode(name, parent);
        node.SetPosition(position);
        node.SetActive(false);
        auto& control = node.AddComponent<game::IKControl>();
        setUp(control);
        node.SetActive(true);
        return control;
    }

    platform::Node& NodeAt(const char* name, platform::vec3 position, platform::Node* parent = nullptr) {
        platform::Node& node = scene.CreateNode(name, parent);
        node.SetPosition(position);
        return node;
    }

    /// A grip (world-space canvas with an IKHandleUI) under `handle`, 0.15 units across.
    game::IKHandleUI& Grip(platform::Node& handle);

    /// Screen pixels of a world point through the scene's main camera.
    platform::vec2 ScreenOf(platform::vec3 world) {
        return platform::vec2(platform::Camera::Main(scene)->WorldToScreenPoint(world));
    }
};

}  // namespace limber::testing
