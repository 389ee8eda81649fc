#pragma once

#include "patchformat/bps.h"
#include "support/game_fixture.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One change of a hand-written mod: a field by its key, the text it expects (none: empty) and
// the text it brings.
struct ModChange {
    QString field;
    QString old;
    QString brings;
};

// A version 2 mod file written out by hand, so that a test never only reads back what the
// program itself wrote.
inline QByteArray modFile(const QString& name, const QList<ModChange>& changes) {
    QByteArray json = "{\n  \"format\": \"korvane-mod\",\n  \"version\": 2,\n  \"name\": \"" +
                      name.toUtf8() + "\",\n  \"changes\": [";
    for (qsizetype index = 0; index < changes.size(); ++index) {
        const ModChange& change = changes.at(index);
        json += (index == 0 ? "\n    {\"field\": \"" : ",\n    {\"field\": \"") +
                change.field.toUtf8() + '"';
        if (!change.old.isEmpty()) {
            json += ", \"old\": \"" + change.old.toUtf8() + '"';
        }
        json += ", \"new\": \"" + change.brings.toUtf8() + "\"}";
    }
    return json + "\n  ]\n}\n";
}

// Writes a mod file to path and gives the path.
inline QString writeMod(const QString& path, const QString& name, const QList<ModChange>& changes) {
    writeFile(path, modFile(name, changes));
    return path;
}

// Writes the BPS patch that turns from into to at path and gives the path.
inline QString writeBps(const QString& path, const QByteArray& from, const QByteArray& to) {
    writeFile(path, Bps::make(from, to));
    return path;
}
