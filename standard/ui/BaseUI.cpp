/*
 * Builds a screen from each template that is set and keeps it twice: by list position, for Init
 * and the back key, and by unqualified class name, for typed lookup. Creation must come first,
 * then Init, which resets the screens and leaves their nodes inactive. Two screens with the same
 * short class name share one map entry, and the later one holds it.
 */
#include "standard/ui/BaseUI.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/assets/Instantiate.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"
#include "standard/ui/RectTransformExtensions.h"

namespace standard {

using platform::Node;

std::string BaseUI::ShortClassName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter. If it fails,
    // the raw type name is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // For "standard::CautionScreen" the last "::" is at 8, so the name is taken from 10.
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void BaseUI::OnCreate() {
    Canvas = GetComponent<platform::Canvas>();
    // Slots start as null so that indexes match screenPrefabs even where a template is unset;
    // loops over the list therefore test each entry.
    screens.assign(screenPrefabs.size(), nullptr);
    screenList.clear();
    for (std::size_t i = 0; i < screenPrefabs.size(); ++i) {
        if (!screenPrefabs[i]) {
            platform::LogError(GetNode().Path() + ": screenPrefabs[" + std::to_string(i) + "] is not set");
            continue;
        }
        Node* node = InstantiateScreen(*screenPrefabs[i]);
        if (!node) continue;
        screens[i] = node->GetComponent<BaseScreen>();
        std::string name = node->Name();
        for (auto at = name.find("(Clone)"); at != std::string::npos; at = name.find("(Clone)"))
            name.erase(at, 7);
        node->SetName(name);
        // BaseScreen is polymorphic, so typeid on the object gives its derived class, the one
        // GetScreen asks for.
        if (screens[i]) screenList[ShortClassName(typeid(*screens[i]))] = screens[i];
    }
    // Every screen's own creation handler has run by the time the host calls Init().
    SetScreensActive(true);
}

Node* BaseUI::InstantiateScreen(const Node& screenPrefab) {
    Node& node = platform::Instantiate(screenPrefab, GetScene());
    node.SetParent(&GetNode(), true);
    if (auto* rt = node.GetComponent<platform::RectTransform>()) RectTransformExtensions::SetFullScreen(*rt);
    return &node;
}

void BaseUI::SetScreensActive(bool value) {
    for (BaseScreen* screen : screens)
        if (screen) screen->GetNode().SetActive(value);
}

void BaseUI::Init() {
    for (BaseScreen* screen : screens) {
        if (!screen) continue;
        screen->Init();
        screen->GetNode().SetActive(false);
    }
}

void BaseUI::OnClickBackButton() {
    for (auto it = screens.rbegin(); it != screens.rend(); ++it)
        if (*it && (*it)->GetNode().ActiveInHierarchy()) {
            (*it)->OnClickBackButton();
            // One press reaches one screen, even if that handler activates another screen earlier
            // in the list.
            return;
        }
}

BaseScreen* BaseUI::FindScreen(const std::string& name) const {
    auto it = screenList.find(name);
    if (it != screenList.end()) return it->second;
    platform::LogError(GetNode().Path() + ": no screen of class " + name + " in the registry");
    return nullptr;
}

// Reached when the wanted class and the filed one share a short name but are unrelated, for
// example in different namespaces.
void BaseUI::LogBadCast(const std::string& wanted, const BaseScreen& found) const {
    platform::LogError(GetNode().Path() + ": the screen filed as " + wanted + " (" + found.GetNode().Name() +
                       ") is not a " + wanted);
}

}  // namespace standard

REGISTER_COMPONENT(standard::BaseUI, Behaviour)
