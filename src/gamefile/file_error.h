#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <variant>

// Why a file could not be used: the file's path and the system's reason, in words a user can
// act on.
struct FileError {
    QString path;
    QString reason;

    // "<path>: <reason>", with the path in the platform's own separators.
    QString describe() const;
};

// A value, or the reason there is none.
template <typename T = std::monostate>
class [[nodiscard]] FileResult {
public:
    FileResult() requires std::is_same_v<T, std::monostate> : state_(std::monostate{}) {}
    FileResult(T value) : state_(std::move(value)) {}
    FileResult(FileError error) : state_(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(state_); }
    const T& value() const { return std::get<T>(state_); }
    const FileError& error() const { return std::get<FileError>(state_); }

private:
    std::variant<T, FileError> state_;
};
