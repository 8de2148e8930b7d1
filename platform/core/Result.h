// Result of an operation on outside input: a value, or an error message that names the thing and place.
#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace platform {

struct Error {
    std::string message;
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : value(std::move(value)) {}  // NOLINT: implicit on purpose, like optional
    Result(Error error) : error(std::move(error.message)) {}  // NOLINT

    bool Ok() const { return value.has_value(); }
    explicit operator bool() const { return Ok(); }

    T& Value() & {
        assert(Ok() && "Result::Value on an error: check Ok() first");
        return *value;
    }
    const T& Value() const& {
        assert(Ok() && "Result::Value on an error: check Ok() first");
        return *value;
    }
    T&& Value() && {
        assert(Ok() && "Result::Value on an error: check Ok() first");
        return std::move(*value);
    }
    T* operator->() { return &Value(); }
    T& operator*() { return Value(); }

    /// The error message; empty when Ok().
    const std::string& ErrorMessage() const { return error; }

private:
    std::optional<T> value;
    std::string error;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : error(std::move(error.message)), failed(true) {}  // NOLINT

    bool Ok() const { return !failed; }
    explicit operator bool() const { return Ok(); }
    const std::string& ErrorMessage() const { return error; }

private:
    std::string error;
    bool failed = false;
};

inline Error MakeError(std::string message) { return Error{std::move(message)}; }

}  // namespace platform
