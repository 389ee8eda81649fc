#pragma once

#include "history/kept_original.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The note beside a kept copy: which game file it keeps, when, and the copy's size and checksums.
namespace StoreNote {

// The note's bytes for a copy of bytes kept now for the game file at key.
QByteArray make(const QString& key, const QByteArray& bytes);

// The original a note describes, when it is a whole note of this game file; nothing when it is
// not (damaged, or naming another file).
std::optional<KeptOriginal> read(const QByteArray& note, const QString& key);

// Whether bytes are the copy the note describes, by its checksum (XXH3, or SHA-256 for a note
// written before XXH3 was kept).
bool holds(const KeptOriginal& original, const QByteArray& bytes);

}  // namespace StoreNote
