// Component types used by the content tests: one field of every kind, and a hook log.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/TemplateRef.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"

namespace assetstest {

using namespace platform;

/// Hook calls in order, as "OnCreate Node" / "OnEnable Node".
std::vector<std::string>& HookLog();

/// An asset kind the tests add through the loader hooks, named in files like any asset.
struct Tune {
    std::string name;
};
/// Registers the Tune loader ("sounds/pop" exists, nothing else does) and its field reader.
void RegisterTuneAssets();

}  // namespace assetstest

namespace platform {
template <>
struct FieldTraits<std::shared_ptr<assetstest::Tune>> {
    static FieldType Make() { return CustomFieldType<std::shared_ptr<assetstest::Tune>>("Tune"); }
};
}  // namespace platform

namespace assetstest {

enum class Shape { Round, Square, Spiky };
ENUM_NAMES(Shape, "Round", "Square", "Spiky")

class Receiver : public Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("total", total);
    }
    template <class M>
    void Methods(M& m) {
        m("Add", &Receiver::Add);
        m("Ping", &Receiver::Ping);
        m("Named", &Receiver::Named);
    }
    void Add(int n) { total += n; }
    void Ping() { ++pings; }
    void Named(const std::string& text) { last = text; }
    void OnCreate() override { HookLog().push_back("OnCreate " + GetNode().Name()); }
    void OnEnable() override { HookLog().push_back("OnEnable " + GetNode().Name()); }
    int total = 0;
    int pings = 0;
    std::string last;
};

struct Stop {
    template <class V>
    void Fields(V& v) {
        v("at", at);
        v("node", node);
        v("wait", wait);
    }
    vec3 at{0};
    Node* node = nullptr;
    float wait = 0;
};

class Probe : public Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("flag", flag);
        v("count", count);
        v("mask", mask);
        v("ratio", ratio);
        v("label", label);
        v("shape", shape);
        v("uv", uv);
        v("offset", offset);
        v("plane", plane);
        v("turn", turn);
        v("tint", tint);
        v("tint32", tint32);
        v("node", node);
        v("receiver", receiver);
        v("nodes", nodes);
        v("receivers", receivers);
        v("stops", stops);
        v("numbers", numbers);
        v("onHit", onHit);
        v("onText", onText);
        v("tune", tune);
        v("hidden", hidden);
    }
    void OnCreate() override { HookLog().push_back("OnCreate " + GetNode().Name()); }

    bool flag = false;
    int count = 0;
    std::uint32_t mask = 0;
    float ratio = 0;
    std::string label;
    Shape shape = Shape::Round;
    vec2 uv{0};
    vec3 offset{0};
    vec4 plane{0};
    quat turn = kQuatIdentity;
    Color tint;
    Color32 tint32;
    Node* node = nullptr;
    Receiver* receiver = nullptr;
    std::vector<Node*> nodes;
    std::vector<Receiver*> receivers;
    std::vector<Stop> stops;
    std::vector<int> numbers;
    Action<int> onHit;
    Action<std::string> onText;
    std::shared_ptr<Tune> tune;
    int Hidden() const { return hidden; }

private:
    int hidden = 0;  // private state is part of the copy
};

/// Holds templates it would make later, read only when asked for.
class Spawner : public Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("prefab", prefab);
        v("prefabs", prefabs);
    }
    TemplateRef<Probe> prefab;
    std::vector<TemplateRef<Probe>> prefabs;
};

}  // namespace assetstest
