#pragma once

#include "fields/field_catalogue.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// A Korvane mod: a set of changes to the game file, each named by the field it changes (or,
// for bytes outside every known field, by its offset), with the value it brings and, where
// known, the value it replaces. mods/mod_file.h describes the file.
namespace Mods {

// Who made the mod and what it is; each may be empty.
struct ModInfo {
    QString name;
    QString author;
    QString description;
};

enum class EntryKind {
    Text,       // a text field, as its screen's box shows it
    Injury,     // an injury slot: "injured", "removed" or a byte "0x41"
    WageLimit,  // "25k", "50k", "100k" or two bytes "0x1234"
    Raw,        // bytes at an offset outside every known field
};

struct ModEntry {
    EntryKind kind = EntryKind::Text;
    // The catalogue's field for Text, Injury and WageLimit. For Raw, the field whose bytes
    // it changes in a way no writing of a value gives (zero padding, one copy of several),
    // or nullptr for bytes outside every field.
    const CatalogueField* field = nullptr;
    // How the mod file and every message name the entry: "english.Text5", "injuries.Command3",
    // "wageLimit", or for a raw entry its offset "0x13F2A0".
    QString key;
    // The value the entry brings, and the one it replaces when the mod says so, as the mod
    // file writes them (box text, injury state, wage limit name); empty for Raw.
    QString newValue;
    std::optional<QString> oldValue;
    // Raw only: the first byte's offset (0-based, as a hex editor counts), and the bytes
    // there before and after (same length).
    qint64 offset = 0;
    QByteArray oldBytes;
    QByteArray newBytes;
};

struct Mod {
    int version = 2;  // the version of the file it was read from; written mods are version 2
    ModInfo info;
    QList<ModEntry> entries;  // in the order of the file
};

}  // namespace Mods
