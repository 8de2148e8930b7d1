// Drives the real game headless the way a finger would: taps on named UI elements and drags of a body
// part's grip, through the backend's pointer events. Shared by the end-to-end tests and the game bench.
#pragma once

#include <algorithm>
#include <string_view>

#include "game/character/ActorNew.h"
#include "game/character/BodyPart.h"
#include "game/character/IKControl.h"
#include "game/character/IKHandleUI.h"
#include "game/flow/MainScene.h"
#include "game/flow/MainUI.h"
#include "game/flow/PlayScreen.h"
#include "game/flow/Stage.h"
#include "game/flow/World.h"
#include "platform/app/Engine.h"
#include "platform/app/HeadlessBackend.h"
#include "platform/assets/ContentLoader.h"
#include "platform/core/Result.h"
#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"

namespace game::testing {

class GameDriver {
public:
    static constexpr float kFrame = 1.0f / 60.0f;
    /// The frame's logo time (content/frame/Frame.json); the logo takes every tap while it shows.
    static constexpr float logoSeconds = 2;

    GameDriver(platform::Engine& engine, platform::HeadlessBackend& backend, platform::Scene& scene)
        : engine(engine), backend(backend), scene(scene) {}

    /// Loads content/scenes/main.json into the scene; the game starts on the next frames.
    platform::Result<void> Load() {
        auto roots = platform::ContentLoader::LoadScene(scene, "scenes/main");
        if (!roots) return platform::MakeError(roots.ErrorMessage());
        platform::Node* root = scene.FindWithTag("MainScene");
        mainScene = root ? root->GetComponent<MainScene>() : nullptr;
        if (!mainScene) return platform::MakeError("scenes/main: no MainScene on the node tagged MainScene");
        return {};
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(kFrame);
    }
    /// Frames for `seconds` of game time.
    void Run(float seconds) { Step(int(seconds / kFrame + 0.5f)); }

    World& TheWorld() const { return *mainScene->world; }
    Stage& LiveStage() const { return *mainScene->world->stage; }
    ActorNew& Player() const { return *LiveStage().playerActor; }
    PlayScreen& Play() const { return *mainScene->ui->GetScreen<PlayScreen>(); }

    /// First active node named `name` in the scene, or null.
    platform::Node* FindActive(std::string_view name) const {
        for (platform::Node* root : scene.Roots())
            if (platform::Node* found = FindActiveBelow(*root, name)) return found;
        return nullptr;
    }
    /// Presses and releases at the centre of the first active UI element named `name` (both within one
    /// frame when `oneFrame`, as a quick finger may); false if none.
    bool Tap(std::string_view name, bool oneFrame = false) {
        platform::Node* node = FindActive(name);
        auto* rect = node ? node->GetComponent<platform::RectTransform>() : nullptr;
        if (!rect) return false;
        auto corners = rect->GetWorldCorners();
        platform::vec2 centre = platform::vec2((corners[0] + corners[2]) * 0.5f);
        if (oneFrame) {
            backend.QueuePointer(centre, true);
            backend.QueuePointer(centre, false);
            Step();
        } else {
            Press(centre);
            Release(centre);
        }
        return true;
    }
    void Press(platform::vec2 at) {
        backend.QueuePointer(at, true);
        Step();
    }
    void Move(platform::vec2 at) {
        backend.QueuePointerMove(at);
        Step();
    }
    void Release(platform::vec2 at) {
        backend.QueuePointer(at, false);
        Step();
    }

    /// Screen point of a world point through the live stage's camera.
    platform::vec2 ToScreen(platform::vec3 world) const {
        platform::Camera* camera = platform::Camera::Main(scene);
        return camera ? platform::vec2(camera->WorldToScreenPoint(world)) : platform::vec2(0);
    }
    /// The point on the plane z = 0 under a screen point.
    platform::vec3 ToWorld(platform::vec2 screen) const {
        platform::Camera* camera = platform::Camera::Main(scene);
        if (!camera) return platform::vec3(0);
        return camera->ScreenToWorldPoint(platform::vec3(screen, -camera->GetNode().Position().z));
    }
    /// The grip of `part` on the live player character; null without one.
    IKHandleUI* Grip(BodyPart part) const {
        IKControl* control = Player().GetControl(part);
        return control ? control->handleUI : nullptr;
    }
    /// Presses `part`'s grip and moves, one step a frame over `seconds`, so that its handle's target
    /// (pointer plus grab offset) ends at world (x, y); releases unless `release` is false. False when
    /// the part has no grip.
    bool Drag(BodyPart part, platform::vec2 to, float seconds = 0.3f, bool release = true) {
        IKControl* control = Player().GetControl(part);
        IKHandleUI* grip = control ? control->handleUI : nullptr;
        if (!grip || !control->handle) return false;
        platform::vec2 start = ToScreen(grip->GetNode().Position());
        platform::vec3 grab = control->handle->Position() - ToWorld(start);
        platform::vec2 end = ToScreen(platform::vec3(to.x - grab.x, to.y - grab.y, 0));
        Press(start);
        int steps = std::max(1, int(seconds / kFrame));
        for (int i = 1; i <= steps; ++i) Move(start + (end - start) * (float(i) / float(steps)));
        if (release) Release(end);
        return true;
    }

    MainScene* mainScene = nullptr;

private:
    static platform::Node* FindActiveBelow(platform::Node& node, std::string_view name) {
        if (!node.ActiveInHierarchy()) return nullptr;
        if (node.Name() == name) return &node;
        for (platform::Node* child : node.Children())
            if (platform::Node* found = FindActiveBelow(*child, name)) return found;
        return nullptr;
    }

    platform::Engine& engine;
    platform::HeadlessBackend& backend;
    platform::Scene& scene;
};

}  // namespace game::testing
