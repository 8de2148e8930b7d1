/*
 * Keeps waiting copies in a static map from node name to a holder node and a list, which the
 * static calls reach through the one registered manager. Pull and Push both go through MakePool,
 * so either one creates a missing pool. The key is read from the node's name on each call, so a
 * pulled copy that is renamed goes back to a different pool.
 */
#include "standard/frame/ObjectManager.h"

#include <algorithm>

#include "platform/assets/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "standard/frame/SingleInstance.h"
#include "standard/util/BehaviourExtensions.h"

namespace standard {

ObjectManager* ObjectManager::Instance = nullptr;
std::map<std::string, InstanceSet, std::less<>> ObjectManager::objectPool;

namespace {

bool HaveManager(const char* operation) {
    if (ObjectManager::Instance) return true;
    platform::LogError(std::string("ObjectManager.") + operation +
                       ": there is no ObjectManager in the scene");
    return false;
}

}  // namespace

void ObjectManager::OnCreate() {
    if (!RegisterInstance(*this, Instance)) return;
    // The map is static and outlives a manager, so entries left by an earlier one would hand out
    // its nodes.
    objectPool.clear();
}

void ObjectManager::OnDestroy() {
    if (ReleaseInstance(*this, Instance)) objectPool.clear();
}

// Uses Instance unchecked, so callers go through HaveManager first. An existing pool is returned
// as it is, whatever reserveNum says, and the reference stays valid while other pools are added
// because map entries do not move.
InstanceSet& ObjectManager::MakePool(const platform::Node& templateNode, int reserveNum) {
    const std::string& name = templateNode.Name();
    if (auto found = objectPool.find(name); found != objectPool.end()) return found->second;
    platform::Node& holder = Instance->GetScene().CreateNode(name, &Instance->GetNode());
    InstanceSet set{&holder, {}};
    for (int i = 0; i < reserveNum; ++i) {
        platform::Node* copy = platform::Instantiate(templateNode, &holder, false);
        if (!copy) break;
        copy->SetName(name);
        set.Instaces.push_back(copy);
        copy->SetActive(false);
    }
    return objectPool.emplace(name, std::move(set)).first->second;
}

void ObjectManager::NewTemplate(const platform::Node& templateNode, int reserveNum) {
    if (HaveManager("NewTemplate")) MakePool(templateNode, reserveNum);
}

platform::Node* ObjectManager::Pull(const platform::Node& templateNode) {
    if (!HaveManager("Pull")) return nullptr;
    InstanceSet& set = MakePool(templateNode, 2);
    platform::Node* node = nullptr;
    if (set.Instaces.empty()) {
        node = &platform::Instantiate(templateNode, Instance->GetScene());
        node->SetName(templateNode.Name());
    } else {
        // The copy that has waited longest goes first. It is still a child of the holder, unlike a
        // new copy, so a caller that needs a certain parent must set it.
        node = set.Instaces.front();
        set.Instaces.erase(set.Instaces.begin());
    }
    node->SetActive(false);
    return node;
}

void ObjectManager::Push(platform::Node& instance) {
    if (!HaveManager("Push")) return;
    InstanceSet& set = MakePool(instance, 0);
    if (std::find(set.Instaces.begin(), set.Instaces.end(), &instance) != set.Instaces.end()) {
        platform::LogWarning(instance.Path() +
                             ": ObjectManager.Push: already waiting in its pool; pushed once");
        return;
    }
    set.Instaces.push_back(&instance);
    instance.SetParent(set.Parent);
    instance.SetActive(false);
}

void ObjectManager::ReservePush(platform::Node& instance, float time, bool useRealTime) {
    if (!HaveManager("ReservePush")) return;
    // The routine runs on the manager and keeps only the node's address, so the node must still
    // exist when the delay ends.
    Instance->StartRoutine(BehaviourExtensions::DelayExecuteRoutine(
        time, [node = &instance] { Push(*node); }, useRealTime));
}

void ObjectManager::PushList(std::vector<platform::Node*>& instanceList) {
    for (platform::Node* node : instanceList)
        if (node) Push(*node);
    instanceList.clear();
}

REGISTER_COMPONENT(ObjectManager, Behaviour)

}  // namespace standard
