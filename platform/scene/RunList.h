// The components a scene runs for one per-frame hook, in execution order (then order of first enable).
// Removal is O(1) (the entry becomes a hole, swept later), so tearing down many components stays linear;
// entries added while the list is walked are filed after the walk, so a walk never sees its list move.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/scene/Component.h"

namespace platform {

class RunList {
public:
    /// `hook` is the component's slot number for this list (0 FixedUpdate, 1 Update, 2 LateUpdate).
    explicit RunList(int hook) : hook(hook) {}
    RunList(const RunList&) = delete;
    RunList& operator=(const RunList&) = delete;

    /// Files `component` after every entry of lower or equal order.
    void Insert(Component& component);
    /// Takes `component` out; a component not in the list is ignored.
    void Remove(Component& component);
    /// While held (holds nest), removals leave holes and the sweep waits for the last Release, so taking
    /// many components out (a subtree destroyed) sweeps the list once.
    void Hold() { ++holding; }
    void Release();
    /// Components filed now (holes excluded), for tests and benchmarks.
    std::size_t Count() const { return entries.size() - holes + pending.size(); }

    /// Calls `run(component)` for each entry in order; entries removed meanwhile are skipped.
    template <class F>
    void Walk(F&& run) {
        ++walking;
        const std::size_t count = entries.size();
        for (std::size_t i = 0; i < count; ++i)
            if (Component* c = entries[i].component) run(*c);
        if (--walking == 0) Settle();
    }

private:
    struct Entry {
        Component* component;  // null: a hole left by a removal
        int order;
        std::uint32_t sequence;
    };
    static constexpr std::uint32_t kPendingSlot = ~std::uint32_t(0) - 1;

    void Place(Component& component);
    void Settle();
    void Renumber(std::size_t from);

    int hook;
    std::vector<Entry> entries;
    std::vector<Component*> pending;  // inserted during a walk
    std::size_t holes = 0;
    int walking = 0;
    int holding = 0;
};

}  // namespace platform
