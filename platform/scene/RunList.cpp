/*
 * Keeps one hook's components sorted by order, each component storing its own index here so
 * removal needs no search. Whatever shifts entries must therefore rewrite those indices.
 * Insertions made during a walk wait in pending until Settle.
 */
#include "platform/scene/RunList.h"

#include <algorithm>

namespace platform {

void RunList::Insert(Component& component) {
    if (walking > 0) {
        component.runSlots[hook] = kPendingSlot;
        pending.push_back(&component);
        return;
    }
    Place(component);
}

void RunList::Place(Component& component) {
    Entry entry{&component, component.order, component.sequence};
    // Sequences only grow, so after every entry of lower or equal order is after every earlier enable.
    if (entries.empty() || entries.back().order <= entry.order) {
        component.runSlots[hook] = std::uint32_t(entries.size());
        entries.push_back(entry);
        return;
    }
    // Holes keep their order value, so the list stays sorted for this search. With orders 0, 0, 5,
    // a new 0 lands at index 2 and the 5 is renumbered to 3.
    auto at = std::upper_bound(entries.begin(), entries.end(), entry.order,
                               [](int order, const Entry& e) { return order < e.order; });
    std::size_t index = std::size_t(at - entries.begin());
    entries.insert(at, entry);
    Renumber(index);
}

void RunList::Remove(Component& component) {
    std::uint32_t slot = component.runSlots[hook];
    if (slot == Component::kNoSlot) return;
    component.runSlots[hook] = Component::kNoSlot;
    if (slot == kPendingSlot) {
        // Not filed yet, so there is no entry to turn into a hole.
        std::erase(pending, &component);
        return;
    }
    entries[slot].component = nullptr;
    ++holes;
    if (walking == 0 && holding == 0) Settle();
}

void RunList::Release() {
    if (--holding == 0 && walking == 0) Settle();
}

void RunList::Settle() {
    // Sweep the holes once they are many, so a removal costs O(1) amortised.
    if (holes > 32 && holes * 2 > entries.size()) {
        // 33 holes among 65 entries get here; among 66 they do not.
        std::erase_if(entries, [](const Entry& e) { return e.component == nullptr; });
        holes = 0;
        Renumber(0);
    }
    if (!pending.empty()) {
        // Filed in insertion order, so components of equal order stay in sequence.
        for (Component* c : pending) Place(*c);
        pending.clear();
    }
}

void RunList::Renumber(std::size_t from) {
    for (std::size_t i = from; i < entries.size(); ++i)
        if (Component* c = entries[i].component) c->runSlots[hook] = std::uint32_t(i);
}

}  // namespace platform
