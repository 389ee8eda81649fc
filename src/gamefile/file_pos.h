#pragma once

#include <QtGlobal>

// A 1-based byte position in a file: position 1 is the first byte. The game's positions are
// written in hexadecimal, as they are in the tables.
struct FilePos {
    qint64 value = 1;

    constexpr FilePos() = default;
    constexpr explicit FilePos(qint64 position) : value(position) {}

    // The 0-based offset that file APIs take.
    constexpr qint64 offset() const { return value - 1; }
    constexpr FilePos operator+(qint64 bytes) const { return FilePos(value + bytes); }
    constexpr bool operator==(const FilePos&) const = default;
    constexpr auto operator<=>(const FilePos&) const = default;
};

// "0x1452F9", the way the tables and the messages spell a position.
QString hexPosition(FilePos position);
