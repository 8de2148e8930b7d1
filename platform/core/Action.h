// Callbacks: a multicast list of handlers raised in subscription order. Assigning (`=`) makes a
// single-subscriber slot; `+=` adds and returns a token that `-=` takes to remove that handler.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

/// Identifies one subscription of an Action; 0 is no subscription.
using ActionToken = std::uint32_t;

template <class... Args>
class Action {
public:
    using Handler = std::function<void(Args...)>;

    Action() = default;
    Action(Handler handler) { Add(std::move(handler)); }  // NOLINT: a handler is an action of one
    /// Copies take the live handlers (with fresh tokens); used when a component's values are copied.
    Action(const Action& other) { CopyFrom(other); }
    Action& operator=(const Action& other) {
        if (this != &other) {
            Clear();
            CopyFrom(other);
        }
        return *this;
    }
    Action(Action&& other) noexcept : entries(std::move(other.entries)), lastToken(other.lastToken) {
        other.entries.clear();
        removedSome = other.removedSome;
        other.removedSome = false;
    }
    /// Safe from inside one of this action's own handlers: the running handler stays alive until the
    /// raise ends (the replaced handlers are swept then), and the new ones run from the next raise.
    Action& operator=(Action&& other) noexcept {
        if (this == &other) return *this;
        Clear();
        for (auto& entry : other.entries)
            if (entry->token != 0) {
                entry->token = ++lastToken;
                entries.push_back(std::move(entry));
            }
        // Dead entries stay with `other` until its own raise (if any) ends.
        std::erase_if(other.entries, [](const std::unique_ptr<Entry>& e) { return !e; });
        if (other.raiseDepth == 0) other.Compact();
        return *this;
    }

    /// Adds a handler at the end; returns its token.
    ActionToken Add(Handler handler) {
        if (!handler) return 0;
        ActionToken token = ++lastToken;
        entries.push_back(std::make_unique<Entry>(Entry{token, std::move(handler)}));
        return token;
    }
    ActionToken operator+=(Handler handler) { return Add(std::move(handler)); }

    /// Removes the handler with this token; unknown tokens are ignored.
    void Remove(ActionToken token) {
        for (auto& entry : entries)
            if (entry->token == token) {
                entry->token = 0;
                removedSome = true;
            }
        if (raiseDepth == 0) Compact();
    }
    void operator-=(ActionToken token) { Remove(token); }

    /// Replaces every handler with this one (a single-subscriber slot); an empty handler clears.
    Action& operator=(Handler handler) {
        Clear();
        Add(std::move(handler));
        return *this;
    }

    void Clear() {
        for (auto& entry : entries) entry->token = 0;
        removedSome = !entries.empty();
        if (raiseDepth == 0) Compact();
    }

    /// Calls every handler in subscription order. Handlers added while raising run from the next raise;
    /// handlers removed while raising are skipped.
    void Invoke(Args... args) const {
        std::size_t count = entries.size();
        ++raiseDepth;
        for (std::size_t i = 0; i < count && i < entries.size(); ++i) {
            // Entries live on the heap so a handler that subscribes or unsubscribes while it runs
            // never moves or frees the function being executed; removals are swept after the raise.
            Entry& entry = *entries[i];
            if (entry.token != 0) entry.handler(args...);
        }
        if (--raiseDepth == 0) Compact();
    }
    void operator()(Args... args) const { Invoke(args...); }

    /// Number of live handlers.
    int Count() const {
        int n = 0;
        for (const auto& entry : entries) n += entry->token != 0;
        return n;
    }
    bool Empty() const { return Count() == 0; }

    /// Visits every live handler in order (content loading retargets bound methods on copies).
    template <class F>
    void ForEachHandler(F&& visit) {
        for (auto& entry : entries)
            if (entry->token != 0) visit(entry->handler);
    }
    template <class F>
    void ForEachHandler(F&& visit) const {
        for (const auto& entry : entries)
            if (entry->token != 0) visit(static_cast<const Handler&>(entry->handler));
    }
    explicit operator bool() const { return !Empty(); }

private:
    void CopyFrom(const Action& other) {
        for (const auto& entry : other.entries)
            if (entry->token != 0) Add(entry->handler);
    }

    struct Entry {
        ActionToken token;
        Handler handler;
    };

    void Compact() const {
        if (!removedSome) return;
        std::erase_if(entries, [](const std::unique_ptr<Entry>& e) { return e->token == 0; });
        removedSome = false;
    }

    mutable std::vector<std::unique_ptr<Entry>> entries;
    ActionToken lastToken = 0;
    mutable int raiseDepth = 0;
    mutable bool removedSome = false;
};

}  // namespace platform
