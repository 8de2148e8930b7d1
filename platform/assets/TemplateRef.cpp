/*
 * Keeps template references as checked text and resolves them on demand. The registered reader
 * passes a field's JSON to Read, which lets Set split and check the text; the template itself is
 * loaded later, through LoadRoot and LoadComponent. One switch shared by all reference types makes
 * Read load at once. It is consulted at each read, so it must be on before the files to be checked
 * are read.
 */
#include "platform/assets/TemplateRef.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/FieldReaders.h"
#include "platform/assets/JsonDocument.h"

namespace platform {

namespace {

bool loadWhenRead = false;

std::string Quoted(std::string_view text) {
    return JsonDocument::Quote(text);
}

Result<void> Read(const nlohmann::ordered_json& value, TemplateRefBase& ref,
                  const TemplateRefBase::Kind& wanted) {
    if (value.is_null()) {
        ref.Clear();
        return {};
    }
    if (!value.is_string()) return Error{"expected a template name (\"stages/Stage03:Stage\")"};
    TemplateRefBase read;
    if (Result<void> set = read.Set(value.get_ref<const std::string&>(), wanted); !set) return set;
    if (TemplateRefBase::LoadsWhenRead())
        if (Result<Component*> found = read.LoadComponent(wanted); !found) return Error{found.ErrorMessage()};
    // Assigned last, so a failed check or trial load leaves the field's earlier reference in
    // place. TemplateRef<T> adds no data, so copying the base part copies everything.
    ref = read;
    return {};
}

}  // namespace

void TemplateRefBase::SetLoadWhenRead(bool on) {
    loadWhenRead = on;
}

bool TemplateRefBase::LoadsWhenRead() {
    return loadWhenRead;
}

Result<void> TemplateRefBase::Set(std::string_view text, const Kind& kind) {
    if (text.empty() || text.front() == '@')
        return Error{"expected a template name (\"stages/Stage03\" or \"stages/Stage03:Stage\"), got " +
                     Quoted(text)};
    // "stages/Stage03:Stage" splits into "stages/Stage03" and "Stage". Without a colon, the npos
    // length makes the whole text the path.
    std::size_t colon = text.rfind(':');
    std::string_view path = text.substr(0, colon);
    std::string_view type = colon == std::string_view::npos ? "" : text.substr(colon + 1);
    if (Result<std::filesystem::path> file = AssetDatabase::PathOf(path, ".json"); !file)
        return Error{file.ErrorMessage()};
    if (colon != std::string_view::npos) {
        const ComponentType* named = ComponentRegistry::Find(type);
        if (!named) return Error{"unknown component type " + Quoted(type) + " in " + Quoted(text)};
        // A type that can never be the wanted one is wrong whatever the template holds.
        const ComponentType* wanted = ComponentRegistry::Of(kind.wanted);
        // Either direction of kinship passes: a named base type may still turn out to be the
        // wanted type on the actual component, which LoadComponent tests. If the wanted type is
        // not registered, this check is skipped.
        if (wanted && !named->Is(*wanted) && !wanted->Is(*named))
            return Error{Quoted(text) + " names a " + std::string(named->Name()) + ", where a " +
                         std::string(wanted->Name()) + " is wanted"};
    }
    name = path;
    typeName = type;
    return {};
}

Result<Node*> TemplateRefBase::LoadRoot() const {
    if (name.empty()) return Error{"no template is set"};
    Result<Node*> root = AssetDatabase::LoadTemplate(name);
    if (!root) return Error{"template " + Quoted(name) + ": " + root.ErrorMessage()};
    return root;
}

Result<Component*> TemplateRefBase::LoadComponent(const Kind& kind) const {
    Result<Node*> root = LoadRoot();
    if (!root) return Error{root.ErrorMessage()};
    const ComponentType* named = typeName.empty() ? nullptr : ComponentRegistry::Find(typeName);
    Node& node = *root.Value();
    for (int i = 0; i < node.ComponentCount(); ++i) {
        Component& c = node.ComponentAt(i);
        // Both tests are needed: a component of a named base type need not be a T, and
        // TemplateRef<T>::Load relies on getting one. With no type named, the first component that
        // `kind` accepts wins. Components of child nodes are not searched.
        if ((!named || named->IsInstance(c)) && kind.accepts(&c)) return &c;
    }
    const ComponentType* wanted = ComponentRegistry::Of(kind.wanted);
    std::string what = !typeName.empty() ? typeName
                       : wanted          ? std::string(wanted->Name())
                                         : "fitting component";
    return Error{"template " + Quoted(name) + ": its root has no " + what};
}

void detail::AddTemplateRefReader(std::string_view kind, TemplateRefBase& (*refOf)(void* field),
                                  TemplateRefBase::Kind wanted) {
    // Captures by value, because the reader is called after this function has returned.
    FieldReaders::Set(kind, [refOf, wanted](const nlohmann::ordered_json& value, void* field) {
        return Read(value, refOf(field), wanted);
    });
}

}  // namespace platform
