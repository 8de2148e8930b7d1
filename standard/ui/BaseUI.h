// The registry of the screens of one canvas: when created it makes one instance of each screen
// template, stretches it full-screen under its own node and files it under its class's short name
// (without namespace), so the rest of the system asks for screens by class.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/Log.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Canvas.h"
#include "standard/ui/BaseScreen.h"

namespace standard {

class BaseUI : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("screenPrefabs", screenPrefabs);
    }

    /// The canvas on the registry's own node, taken when the registry is created.
    platform::Canvas* GetCanvas() const { return Canvas; }
    const std::vector<BaseScreen*>& Screens() const { return screens; }

    /// Sets the active state of every screen's node, in list order.
    void SetScreensActive(bool value);
    /// Calls every screen's Init() in list order, deactivating each screen's node right after.
    void Init();
    /// The screen filed under T's short class name. A class no template provides, or a filed screen that
    /// is not a T, is a content fault: it is logged as an error and the result is null.
    template <class T>
    T* GetScreen() const {
        static const std::string name = ShortClassName(typeid(T));  // worked out once per type
        BaseScreen* screen = FindScreen(name);
        if (!screen) return nullptr;
        T* typed = dynamic_cast<T*>(screen);
        if (!typed) LogBadCast(name, *screen);
        return typed;
    }
    /// The screen filed under a short class name; null (logged as a content fault) when none is.
    BaseScreen* GetScreen(const std::string& className) const { return FindScreen(className); }
    /// GetScreen<T>() and its Show().
    template <class T>
    void ShowScreen() {
        if (T* screen = GetScreen<T>()) screen->Show();
    }
    /// Forwards the back key to the screen latest in the list whose node is active in the hierarchy.
    virtual void OnClickBackButton();

    /// A class's name without namespaces ("standard::CautionScreen" gives "CautionScreen").
    static std::string ShortClassName(const std::type_info& type);

    /// One screen template per screen; later ones are on top for the back key.
    std::vector<platform::Node*> screenPrefabs;

protected:
    BaseUI() = default;
    /// Builds the screens (see the class comment); derived registries may extend it.
    void OnCreate() override;

private:
    platform::Node* InstantiateScreen(const platform::Node& screenPrefab);
    BaseScreen* FindScreen(const std::string& name) const;
    void LogBadCast(const std::string& wanted, const BaseScreen& found) const;

    platform::Canvas* Canvas = nullptr;
    std::vector<BaseScreen*> screens;
    std::map<std::string, BaseScreen*, std::less<>> screenList;
};

}  // namespace standard
