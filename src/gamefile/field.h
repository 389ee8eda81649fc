#pragma once

#include "gamefile/file_pos.h"

#include <QList>

// A fixed-width run of bytes of the game file, kept at one or more positions that always
// receive the same bytes, and read from one of them.
struct Field {
    QList<FilePos> positions;  // write positions, in the order they are written
    int width = 0;             // n: bytes at each position
    FilePos readPosition;

    // A field read from its first position.
    static Field at(std::initializer_list<qint64> positions, int width);
    // A field read from a position other than its first.
    static Field at(std::initializer_list<qint64> positions, int width, qint64 readPosition);

    // One past the last byte at the furthest position: the file length the field needs.
    qint64 endOffset() const;
};
