// A camera on a node: looks along the node's forward (+z), up along its up; the node's scale is ignored.
// Screen points are pixels of the camera's target (the screen or its render texture), x right and y up
// from the bottom-left corner, with z the distance in world units along the view direction.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Layers.h"

namespace platform {

class Scene;

enum class CameraClearFlags : std::uint8_t {
    SolidColor,  // colour and depth cleared, colour to backgroundColor
    Depth,       // depth only: draws over what earlier cameras drew
    Nothing,
};
ENUM_NAMES(CameraClearFlags, "SolidColor", "Depth", "Nothing")

class Camera : public Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("orthographic", orthographic);
        v("orthographicSize", orthographicSize);
        v("fieldOfView", fieldOfView);
        v("nearClipPlane", nearClipPlane);
        v("farClipPlane", farClipPlane);
        v("cullingMask", cullingMask);
        v("depth", depth);
        v("clearFlags", clearFlags);
        v("backgroundColor", backgroundColor);
        v("targetTextureWidth", targetTextureWidth);
        v("targetTextureHeight", targetTextureHeight);
    }

    /// True: parallel projection sized by orthographicSize; false: perspective by fieldOfView.
    bool orthographic = false;
    /// Half the view height in world units (orthographic only); > 0.
    float orthographicSize = 5;
    /// Vertical field of view in degrees (perspective only), in (0, 180).
    float fieldOfView = 60;
    /// Distance of the near and far clip planes along the view, world units; 0 < near < far.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    /// Layers drawn; 0 draws nothing.
    LayerMask cullingMask = kAllLayers;
    /// Cameras draw in increasing depth; equal depths in the order they were enabled.
    float depth = 0;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.12f, 0.14f, 0.18f, 1};
    /// Draws into this texture instead of the screen when set; not owned, must outlive the camera's use.
    RenderTexture* targetTexture = nullptr;
    /// When both are > 0 (content files set them), the camera makes a render texture of this many
    /// pixels on creation, owns it and draws into it (targetTexture points at it); clamped to 1..8192.
    int targetTextureWidth = 0;
    int targetTextureHeight = 0;

    /// Size of the target in pixels: the render texture's, else the screen's.
    int PixelWidth() const;
    int PixelHeight() const;
    /// PixelWidth / PixelHeight (1 for an empty target).
    float Aspect() const;

    /// World space to camera space (x right, y up, z along the view; left-handed, unscaled).
    mat4 WorldToCameraMatrix() const;
    /// Camera space to GL clip space (depth -1 at near, +1 at far).
    mat4 ProjectionMatrix() const;

    /// World point to target pixels; z is the distance along the view (negative behind the camera).
    vec3 WorldToScreenPoint(vec3 world) const;
    /// Target pixels plus a distance z along the view to a world point; exact inverse of WorldToScreenPoint.
    vec3 ScreenToWorldPoint(vec3 screen) const;

    /// First active and enabled camera on a node tagged "MainCamera", in enable order; null if none.
    static Camera* Main();
    /// The same, among the cameras of `scene` only.
    static Camera* Main(const Scene& scene);
    /// Every active and enabled camera, in enable order.
    static const std::vector<Camera*>& AllCameras();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

private:
    std::unique_ptr<RenderTexture> ownedTarget;
    // Half extents of the view at distance 1 (perspective) or in world units (orthographic).
    vec2 HalfExtents() const;
};

}  // namespace platform
