// A reference to a template that is read when it is first used, not when the file naming it loads: a
// list of many stage templates then costs nothing until a stage comes up. Files write it like any
// template reference, "stages/03-stand:Stage" (the template's root, and the component of that type on
// it); null leaves it unset. Content checks switch on SetLoadWhenRead, so a bad reference still fails
// the file that names it before anything is played.
#pragma once

#include <string>
#include <string_view>
#include <typeindex>

#include "platform/core/Result.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"

namespace platform {

/// What every TemplateRef<T> shares; the type only adds which component it looks for.
class TemplateRefBase {
public:
    /// The template's name ("stages/03-stand"); empty when unset.
    const std::string& Name() const { return name; }
    /// The component type written after the colon; empty when none was.
    const std::string& TypeName() const { return typeName; }
    bool IsSet() const { return !name.empty(); }
    /// The reference as files write it ("stages/03-stand:Stage").
    std::string Text() const { return typeName.empty() ? name : name + ":" + typeName; }

    /// The template's root, loaded on first use and kept in the asset database's template cache.
    /// Errors read "template "name": reason".
    Result<Node*> LoadRoot() const;

    /// While on, every template reference a file holds loads its template as the file is read, so a
    /// broken or missing template fails that file. Content checks turn it on; the game leaves it off.
    static void SetLoadWhenRead(bool on);
    static bool LoadsWhenRead();

    /// What a reference looks for: the C++ component type and its instance test.
    struct Kind {
        std::type_index wanted;
        bool (*accepts)(const Component* candidate);
    };
    /// Sets the reference from `text` ("name" or "name:Type") after checking its form: a template name
    /// inside the content folder, and a registered type that fits `kind`. Unchanged on error.
    Result<void> Set(std::string_view text, const Kind& kind);
    void Clear() {
        name.clear();
        typeName.clear();
    }

    /// The first component on the template's root that is of the named type (if any) and fits `kind`.
    Result<Component*> LoadComponent(const Kind& kind) const;

private:
    std::string name;
    std::string typeName;
};

/// A lazy reference to a template whose root carries a T.
template <class T>
class TemplateRef : public TemplateRefBase {
public:
    /// The T on the template's root, loading the template on first use. Errors name the template and
    /// the reason (its file's own error when the file is bad).
    Result<T*> Load() const {
        Result<Component*> found = LoadComponent(KindOf());
        if (!found) return Error{found.ErrorMessage()};
        return dynamic_cast<T*>(found.Value());  // LoadComponent took only a T
    }
    Result<void> Set(std::string_view text) { return TemplateRefBase::Set(text, KindOf()); }

    static Kind KindOf() {
        return {typeid(T), [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; }};
    }
};

namespace detail {
/// Registers the content reader of the field kind `kind`; `refOf` finds the reference in a field of
/// that kind, `wanted` is what it looks for.
void AddTemplateRefReader(std::string_view kind, TemplateRefBase& (*refOf)(void* field),
                          TemplateRefBase::Kind wanted);
}  // namespace detail

/// One field kind (and reader) per T, so the reader knows the field's exact type.
template <class T>
struct FieldTraits<TemplateRef<T>> {
    static FieldType Make() {
        static const std::string kind = std::string("TemplateRef ") + typeid(T).name();
        detail::AddTemplateRefReader(
            kind, [](void* field) -> TemplateRefBase& { return *static_cast<TemplateRef<T>*>(field); },
            TemplateRef<T>::KindOf());
        return CustomFieldType<TemplateRef<T>>(kind);
    }
};

}  // namespace platform
