/*
 * Reads the hand-written field table once, turns each line into a ListedField and serves the list
 * whole, by screen, or printed back as text. Positions count from 1 in the table and in memory,
 * and become offsets from 0 only when the lines are printed. A malformed table ends the test
 * program, so no test runs on half a listing.
 */
#include "support/field_listing.h"

#include <QFile>
#include <QtGlobal>

namespace {

// Base 16 also accepts digits without a prefix, so the prefix is checked apart: "0x1F" gives 31,
// while "1F" is refused.
FilePos positionOf(const QString& text) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 16);
    if (!ok || !text.startsWith(QLatin1String("0x"))) {
        qFatal("fields.tsv: '%s' is no hexadecimal position", qPrintable(text));
    }
    return FilePos(value);
}

QStringList writtenLines() {
    QFile file(QStringLiteral(KORVANE_TEST_DATA "/fields.tsv"));
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("cannot read %s: %s", qPrintable(file.fileName()), qPrintable(file.errorString()));
    }
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Position 0x1F prints as "0x1E". Only the digits are put in upper case, so the prefix keeps its
// small x.
QString offsetOf(FilePos position) {
    return QStringLiteral("0x") + QString::number(position.value - 1, 16).toUpper();
}

QList<ListedField> parse() {
    QList<ListedField> fields;
    for (const QString& line : writtenLines()) {
        const QStringList columns = line.split(QLatin1Char('\t'));
        if (columns.size() != 6) {
            qFatal("fields.tsv: not six columns: %s", qPrintable(line));
        }
        ListedField field{
            columns[0], columns[1], columns[2], columns[3].toInt(), positionOf(columns[4]), {}};
        // A lone dash marks a field that is only read; its list of writes stays empty and prints
        // as a dash again.
        if (columns[5] != QLatin1String("-")) {
            for (const QString& write : columns[5].split(QLatin1Char(','))) {
                field.writes.append(positionOf(write));
            }
        }
        fields.append(field);
    }
    return fields;
}

}  // namespace

QStringList fieldListingLines() {
    QStringList lines;
    for (const ListedField& field : listedFields()) {
        QStringList writes;
        for (FilePos write : field.writes) {
            writes.append(offsetOf(write));
        }
        lines.append(
            QStringList{field.screen, field.label, field.box, QString::number(field.width),
                        offsetOf(field.read),
                        writes.isEmpty() ? QStringLiteral("-") : writes.join(QLatin1Char(','))}
                .join(QLatin1Char('\t')));
    }
    return lines;
}

const QList<ListedField>& listedFields() {
    // Parsed on the first call and kept until the program ends, so the reference stays valid for
    // callers.
    static const QList<ListedField> fields = parse();
    return fields;
}

QList<ListedField> listedScreen(const QString& screen) {
    QList<ListedField> fields;
    for (const ListedField& field : listedFields()) {
        if (field.screen == screen) {
            fields.append(field);
        }
    }
    return fields;
}
