// The camera the engine takes as its main camera, made the way tests need it.
#pragma once

#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"

namespace limber::testing {

/// An enabled Camera on a node named "Main Camera" tagged "MainCamera" at `position`, looking along +z.
/// Orthographic with half-height `orthographicSize` when that is above 0, else perspective.
inline platform::Camera& MakeMainCamera(platform::Scene& scene, platform::vec3 position = {0, 0, -10},
                                        float orthographicSize = 0) {
    platform::Node& node = scene.CreateNode("Main Camera");
    node.SetTag("MainCamera");
    node.SetPosition(position);
    platform::Camera& camera = node.AddComponent<platform::Camera>();
    camera.orthographic = orthographicSize > 0;
    if (camera.orthographic) camera.orthographicSize = orthographicSize;
    return camera;
}

}  // namespace limber::testing
