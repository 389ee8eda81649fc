/*
 * Holds either a value or an error in one variant, so callers ask ok() first: value() on an error,
 * or error() on a value, throws std::bad_variant_access.
 */
#pragma once

#include <utility>
#include <variant>

// A value, or the error that explains why there is none.
template <typename T, typename E>
class [[nodiscard]] Result {
public:
    // Lets a function with no value to give report success with "return {}".
    Result() requires std::is_same_v<T, std::monostate> : state_(std::monostate{}) {}
    Result(T value) : state_(std::move(value)) {}
    Result(E error) : state_(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(state_); }
    const T& value() const { return std::get<T>(state_); }
    T& value() { return std::get<T>(state_); }
    const E& error() const { return std::get<E>(state_); }

private:
    std::variant<T, E> state_;
};
