// Readers for field kinds that other modules add (curves, asset handles): a module specialises
// platform::FieldTraits<T> with CustomFieldType<T>("Name") and registers a reader for "Name" here.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/assets/AssetDatabase.h"
#include "platform/core/Result.h"

namespace platform {

class FieldReaders {
public:
    /// Reads `value` into the field at `field`; returns an error message on bad input.
    using Reader = std::function<Result<void>(const nlohmann::ordered_json& value, void* field)>;

    /// Registers (or replaces) the reader for the custom kind `kind`.
    static void Set(std::string_view kind, Reader reader);
    /// The reader of `kind`, or null.
    static const Reader* Find(std::string_view kind);

    /// A reader for std::shared_ptr<T> fields named by asset name (through AssetDatabase::Load<T>);
    /// null in a file clears the field.
    template <class T>
    static void SetAssetReader(std::string_view kind) {
        Set(kind, [](const nlohmann::ordered_json& value, void* field) -> Result<void> {
            auto& handle = *static_cast<std::shared_ptr<T>*>(field);
            if (value.is_null()) {
                handle.reset();
                return {};
            }
            if (!value.is_string()) return Error{"expected an asset name"};
            Result<std::shared_ptr<T>> loaded = AssetDatabase::Load<T>(value.get<std::string>());
            if (!loaded) return Error{loaded.ErrorMessage()};
            handle = loaded.Value();
            return {};
        });
    }
};

}  // namespace platform
