// Something a canvas draws: builds its mesh in its rectangle's local space when it changes, lets the mesh
// effects on its node edit that mesh, and takes part in pointer hit tests.
#pragma once

#include "platform/core/Color.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UIMeshBuilder.h"

namespace platform {

class Canvas;
class RectTransform;
class Texture;

class Graphic : public Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("color", color);
        v("raycastTarget", raycastTarget);
    }

    const Color& GetColor() const { return color; }
    void SetColor(const Color& value);
    /// Colour state set by a controlling widget (a button); multiplies the colour when drawn.
    const Color& Tint() const { return tint; }
    void SetTint(const Color& value) { tint = value; }
    /// Colour × tint × the opacity of the canvas groups above: what a vertex of colour white shows.
    Color DrawColor() const;

    /// The element's rectangle (added with the graphic when the node had none).
    RectTransform& GetRectTransform() const;
    /// The nearest canvas at or above the node; null when there is none.
    Canvas* GetCanvas() const;

    /// The mesh, rebuilt first when something changed (fields, rectangle size, mesh effects).
    const UIMeshBuilder& GetMesh();
    /// Rebuilds the mesh when something changed; true when it did.
    bool UpdateMesh();
    /// The mesh as last built, never rebuilt here (drawers read it after UpdateMesh).
    const UIMeshBuilder& BuiltMesh() const { return mesh; }
    /// Rebuilds the mesh now, whether or not it changed.
    void Rebuild();
    void SetVerticesDirty() { verticesDirty = true; }
    /// The texture changed (a font atlas grew, another sprite); counts up so drawers can tell.
    void SetMaterialDirty() { ++materialVersion; }
    unsigned MaterialVersion() const { return materialVersion; }
    /// Texture to draw with; null draws with plain white.
    virtual const Texture* MainTexture() const { return nullptr; }

    /// True when `screenPoint` (pixels, y up) falls inside the rectangle as its canvas shows it.
    bool ContainsScreenPoint(vec2 screenPoint) const;
    /// The same test with the canvas already known: `canvas` is this graphic's canvas or one above it
    /// under the same root canvas (hit tests pass the root they are walking).
    bool ContainsScreenPoint(vec2 screenPoint, const Canvas& canvas) const;

    /// Takes part in pointer hit tests.
    bool raycastTarget = true;

    void OnCreate() override;
    void OnEnable() override { SetVerticesDirty(); }
    void OnValidate() override { SetVerticesDirty(); }

protected:
    /// Fills `mesh` (already cleared) for `rect`; the default is one quad of the colour over the rectangle.
    virtual void OnPopulateMesh(UIMeshBuilder& mesh, const Rect& rect);
    /// Lets derived graphics ask for a rebuild when state outside the mesh changed (a font atlas).
    virtual bool NeedsRebuild() const { return false; }

    Color color = Color::White();

private:
    Color tint = Color::White();
    UIMeshBuilder mesh;
    bool verticesDirty = true;
    Rect builtRect{};
    unsigned materialVersion = 0;
    mutable RectTransform* rectTransform = nullptr;
};

}  // namespace platform
