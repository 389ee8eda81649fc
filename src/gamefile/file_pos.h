#pragma once

#include <QtGlobal>

// A 1-based byte position in a file, as the field tables write the game's positions: position 1
// is the first byte. People read a position as its offset (see hexPosition).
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

// "0x1452F8": how everything a user reads names a byte, by its offset counted from 0, as hex
// editors and mods count.
QString hexOffset(qint64 offset);
QString hexPosition(FilePos position);
