// A body's compound shape whose local bounds come from its tree of child bounds. Moving a child
// (updateChildTransform) keeps that tree exact, so the union of the children's bounds is its root's
// volume: refitting reads it instead of working out the bounds of every child again. Internal to
// platform/physics (brings Bullet in).
#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>

#include <cassert>

namespace platform::detail {

class ChildTreeCompound : public btCompoundShape {
public:
    using btCompoundShape::btCompoundShape;

    /// Local bounds again after children were moved with updateChildTransform(i, t, false).
    void RefitBounds() {
        if (!m_dynamicAabbTree || !m_dynamicAabbTree->m_root) return recalculateLocalAabb();
        m_localAabbMin = m_dynamicAabbTree->m_root->volume.Mins();
        m_localAabbMax = m_dynamicAabbTree->m_root->volume.Maxs();
#ifndef NDEBUG
        // Debug builds check the shortcut against the full pass (every test that poses a body).
        btVector3 lo = m_localAabbMin, hi = m_localAabbMax;
        recalculateLocalAabb();
        for (int i = 0; i < 3; ++i)
            assert(lo[i] == m_localAabbMin[i] && hi[i] == m_localAabbMax[i] &&
                   "the child tree's root must hold the union of the children's bounds");
#endif
    }
};

}  // namespace platform::detail
