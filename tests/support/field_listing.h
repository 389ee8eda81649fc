#pragma once

#include "gamefile/file_pos.h"

#include <QList>
#include <QString>
#include <QStringList>

// One line of tests/data/fields.tsv, the whole `korvane-cli fields` listing written out by hand
// from the field tables the screens were designed from, with their 1-based positions. The tests
// take their positions from here rather than from the program's own tables, so a mistyped
// position in those fails them.
struct ListedField {
    QString screen;
    QString label;
    QString box;
    int width = 0;
    FilePos read;
    QList<FilePos> writes;  // none for a value that is only read
};

// The listing's lines as `korvane-cli fields` prints them, tab-separated, in order: every
// position as its offset counted from 0.
QStringList fieldListingLines();

// Every field of the listing, in order.
const QList<ListedField>& listedFields();

// The fields of one screen (its window's objectName), in the listing's order.
QList<ListedField> listedScreen(const QString& screen);
