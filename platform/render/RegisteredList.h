// The live instances of one component type, in the order they were enabled. Render components join
// while active and enabled, so a frame walks exactly what it draws without searching the scenes.
#pragma once

#include <algorithm>
#include <vector>

namespace platform {

template <class T>
class RegisteredList {
public:
    void Add(T* item) {
        if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
    }
    void Remove(T* item) { std::erase(items, item); }
    const std::vector<T*>& Items() const { return items; }

private:
    std::vector<T*> items;
};

}  // namespace platform
