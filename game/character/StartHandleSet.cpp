/*
 * Applies the stored pose at creation and copies the present one back on request, pairing grips
 * with stored fields purely by index. What is moved or read is a grip's parent, the handle node,
 * not the grip itself.
 */
#include "game/character/StartHandleSet.h"

#include "game/character/IKHandleUI.h"
#include "platform/scene/Node.h"

namespace game {

using platform::Node;

platform::vec3* StartHandleSet::Stored(int index) {
    platform::vec3* stored[kStoredHandles] = {&upperBody, &wristL, &wristR, &ankleL, &ankleR, &head};
    return index >= 0 && index < kStoredHandles ? stored[index] : nullptr;
}

void StartHandleSet::CollectHandles(std::vector<Node*>& out) const {
    out.clear();
    std::vector<IKHandleUI*> grips;
    GetNode().GetComponentsInChildren<IKHandleUI>(grips);
    for (IKHandleUI* grip : grips) out.push_back(&grip->GetNode());
}

void StartHandleSet::OnCreate() {
    CollectHandles(handles);
    if (root) root->SetPosition(rootM);
    // Grips past the sixth are left alone, and with fewer grips the remaining stored positions go
    // unused.
    for (int n = 0; n < kStoredHandles && n < int(handles.size()); ++n)
        if (Node* handleNode = handles[n]->Parent()) handleNode->SetLocalPosition(*Stored(n));
}

// A null grip or one without a parent leaves its stored value as it was.
void StartHandleSet::Capture(const std::vector<Node*>& grips) {
    for (int n = 0; n < kStoredHandles && n < int(grips.size()); ++n)
        if (Node* handleNode = grips[n] ? grips[n]->Parent() : nullptr)
            *Stored(n) = handleNode->LocalPosition();
    if (root) rootM = root->LocalPosition();
}

void StartHandleSet::Update() {
    if (!setPosition) return;
    Capture(handles);
    setPosition = false;
}

void StartHandleSet::OnValidate() {
    if (!checkStartPosition) return;
    // A fresh list, so this does not depend on OnCreate having filled `handles`.
    std::vector<Node*> fresh;
    CollectHandles(fresh);
    Capture(fresh);
    checkStartPosition = false;
}

}  // namespace game

REGISTER_COMPONENT(game::StartHandleSet, Behaviour)
