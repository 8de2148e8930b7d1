/*
 * Maps points between world space and target pixels, and keeps the list of enabled cameras that
 * the static lookups search. Both directions of the mapping share HalfExtents and the pixel size,
 * so a change to one must be mirrored in the other. OnEnable and OnDisable maintain the list,
 * whose order decides which camera Main finds first.
 */
#include "platform/render/Camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/RegisteredList.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace platform {
namespace {

RegisteredList<Camera>& Cameras() {
    static RegisteredList<Camera> list;
    return list;
}

constexpr float kMinDepth = 1e-6f;  // keeps a point at the camera's own plane finite

}  // namespace

int Camera::PixelWidth() const {
    return targetTexture ? targetTexture->Width() : Screen::width;
}
int Camera::PixelHeight() const {
    return targetTexture ? targetTexture->Height() : Screen::height;
}

float Camera::Aspect() const {
    int w = PixelWidth(), h = PixelHeight();
    return w > 0 && h > 0 ? float(w) / float(h) : 1.0f;
}

mat4 Camera::WorldToCameraMatrix() const {
    const Node& node = GetNode();
    // Unit scale is passed in place of the node's, so that view depth stays in world units.
    return glm::inverse(TRS(node.Position(), node.Rotation(), vec3(1)));
}

mat4 Camera::ProjectionMatrix() const {
    float aspect = Aspect();
    if (orthographic) {
        float h = orthographicSize, w = h * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

vec2 Camera::HalfExtents() const {
    // At 60 degrees this is tan(30), about 0.577 per unit of distance.
    float h = orthographic ? orthographicSize : std::tan(glm::radians(fieldOfView) * 0.5f);
    return {h * Aspect(), h};
}

vec3 Camera::WorldToScreenPoint(vec3 world) const {
    vec3 v = TransformPoint(WorldToCameraMatrix(), world);
    vec2 half = HalfExtents();
    vec2 ndc = vec2(v.x, v.y) / half;
    if (!orthographic) {
        // Clamping keeps the sign, so a point just behind the camera stays behind; the returned z
        // is the unclamped one.
        float z = std::fabs(v.z) < kMinDepth ? std::copysign(kMinDepth, v.z) : v.z;
        ndc /= z;
    }
    // With an 800 x 600 target and a 90 degree view, camera-space (0, 5, 10) has ndc (0, 0.5) and
    // lands on (400, 450, 10).
    return {(ndc.x + 1) * 0.5f * float(PixelWidth()), (ndc.y + 1) * 0.5f * float(PixelHeight()), v.z};
}

vec3 Camera::ScreenToWorldPoint(vec3 screen) const {
    int w = PixelWidth(), h = PixelHeight();
    // An empty target has no pixels to divide by, so the point falls on the view axis.
    vec2 ndc(w > 0 ? 2 * screen.x / float(w) - 1 : 0, h > 0 ? 2 * screen.y / float(h) - 1 : 0);
    vec2 xy = ndc * HalfExtents();
    if (!orthographic) xy *= screen.z;
    const Node& node = GetNode();
    return node.Position() + node.Rotation() * vec3(xy, screen.z);
}

Camera* Camera::Main() {
    for (Camera* c : Cameras().Items())
        if (c->GetNode().CompareTag("MainCamera")) return c;
    return nullptr;
}

Camera* Camera::Main(const Scene& scene) {
    for (Camera* c : Cameras().Items())
        if (&c->GetScene() == &scene && c->GetNode().CompareTag("MainCamera")) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::AllCameras() {
    return Cameras().Items();
}

void Camera::OnCreate() {
    // A texture assigned beforehand wins over the requested size.
    if (!targetTexture && targetTextureWidth > 0 && targetTextureHeight > 0) {
        ownedTarget = std::make_unique<RenderTexture>(targetTextureWidth, targetTextureHeight);
        targetTexture = ownedTarget.get();
    }
}

void Camera::OnEnable() {
    Cameras().Add(this);
}
void Camera::OnDisable() {
    Cameras().Remove(this);
}
Camera::~Camera() {
    // Covers a camera destroyed while still enabled, which would otherwise leave a dangling
    // pointer in the list.
    Cameras().Remove(this);
}

}  // namespace platform

REGISTER_COMPONENT(platform::Camera, Behaviour)
