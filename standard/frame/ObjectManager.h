// A pool of reusable scene nodes keyed by template name: callers pull an inactive copy and push it back
// when done (optionally after a delay) instead of making and destroying copies. Under the manager's
// node each template has a holder node of its name; waiting copies are inactive children of it. Copies
// carry the template's name exactly, which is also their pool key.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "standard/frame/InstanceSet.h"

namespace standard {

class ObjectManager : public platform::Behaviour {
public:
    static ObjectManager* Instance;
    static std::map<std::string, InstanceSet, std::less<>> objectPool;

    void OnCreate() override;
    void OnDestroy() override;
    bool HasFrameHooks() const override { return false; }

    /// Makes the pool of `template` with `reserveNum` inactive copies, unless one of its name exists.
    static void NewTemplate(const platform::Node& templateNode, int reserveNum);
    /// An inactive copy of `template`: a waiting one, else a new one at the scene's top level. A
    /// template without a pool gets one with 2 copies first. Null (logged) without a manager.
    static platform::Node* Pull(const platform::Node& templateNode);
    /// Returns a copy to the pool of its name (made empty if absent): it waits, inactive, under the
    /// holder. A copy already waiting is left alone (logged), so no two pulls ever share one.
    static void Push(platform::Node& instance);
    /// Push(instance) after `time` seconds, of real time when `useRealTime`, else of scaled time.
    static void ReservePush(platform::Node& instance, float time, bool useRealTime);
    /// Pushes every node of the list in order, then empties it.
    static void PushList(std::vector<platform::Node*>& instanceList);

private:
    static InstanceSet& MakePool(const platform::Node& templateNode, int reserveNum);
};

}  // namespace standard
