/*
 * Prints rows of the field table, as one tab-separated table or grouped under screen titles, and
 * either of these as text or JSON. showFieldRows decides how much of the game file to read, then
 * showRows adds the saved games' names where they can be needed, builds and filters the rows and
 * hands them to printTable or printScreens. The reads are all checked before the first row is
 * printed, so a failed one leaves no half-finished listing.
 */
#include "cli/field_rows_output.h"

#include "cli/field_bytes.h"
#include "cli/file_io.h"
#include "cli/json_output.h"
#include "cli/terminal_text.h"
#include "cli/value_source_text.h"
#include "fields/injury_slots.h"
#include "fields/saved_game_index.h"
#include "fields/wage_limit.h"
#include "mods/field_table.h"
#include "mods/mod_values.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// Not only printed: tableJson and printScreens compare Mods::rowKey with it to recognise a field
// without a key, so it must stay equal to what rowKey returns for one.
const QString kNone = QStringLiteral("-");
// The table's columns, as its first line names them.
const QString kHeader = QStringLiteral("screen\tkey\tlabel\tpositions\twidth\troom left\tvalue");

// How the screen views name a field: an injury slot by its number and key, so that either can be
// matched; the wage limit by its label and key; a reference value by its label.
QString rowName(const CatalogueField& field) {
    switch (field.kind) {
        case FieldKind::InjurySlot: {
            const InjurySlot& slot = Mods::slotOf(field);
            return QStringLiteral("%1, %2").arg(injurySlotReference(slot), slot.name);
        }
        case FieldKind::WageLimit:
            return QStringLiteral("%1 (%2)").arg(field.label, Mods::rowKey(field));
        case FieldKind::Text:
        case FieldKind::WageReference:
        case FieldKind::SavedGameName:
            return field.label;
    }
    // Reached only when kind holds none of the listed values. With no default in the switch, a
    // compiler can warn about a kind added later.
    return field.label;
}

QString tableLine(const Mods::FieldRow& row, bool sources) {
    const CatalogueField& field = *row.field;
    // The order has to match kHeader. Room left tests whether a number is there, not its size: a
    // full field with 0 bytes left shows 0, and "-" means that no number applies.
    QStringList columns{field.screen,
                        Mods::rowKey(field),
                        field.label,
                        Mods::fieldOffsets(field),
                        QString::number(field.field.width),
                        row.roomLeft ? QString::number(*row.roomLeft) : kNone,
                        terminalSafe(row.now)};
    // Added to each line or to none, going by the request and not by the row, so that a table has
    // seven columns throughout, or eight with sources.
    if (sources) {
        columns.append(row.source ? sourceText(*row.source) : kNone);
    }
    return columns.join(QLatin1Char('\t')) + QLatin1Char('\n');
}

QJsonObject tableJson(const Mods::FieldRow& row) {
    const CatalogueField& field = *row.field;
    // A missing key or room left becomes null here instead of "-". The offsets are split back from
    // their joined text, so the separator must be exactly the one fieldOffsets uses: "A, B" gives
    // two entries. The value goes in as it is, without the terminalSafe of the text table.
    QJsonObject object{
        {QStringLiteral("screen"), field.screen},
        {QStringLiteral("key"),
         Mods::rowKey(field) == kNone ? QJsonValue() : QJsonValue(Mods::rowKey(field))},
        {QStringLiteral("label"), field.label},
        {QStringLiteral("offsets"),
         QJsonArray::fromStringList(Mods::fieldOffsets(field).split(QStringLiteral(", ")))},
        {QStringLiteral("width"), field.field.width},
        {QStringLiteral("roomLeft"), row.roomLeft ? QJsonValue(*row.roomLeft) : QJsonValue()},
        {QStringLiteral("value"), row.now}};
    if (row.source) {
        object.insert(QStringLiteral("source"), sourceJson(*row.source));
    }
    return object;
}

void printTable(const QList<Mods::FieldRow>& rows, const RowsRequest& request) {
    // The header setting plays no part in JSON, where each object names its own values.
    if (request.json) {
        QJsonArray array;
        for (const Mods::FieldRow& row : rows) {
            array.append(tableJson(row));
        }
        printJson(array);
        return;
    }
    QString text;
    if (request.header) {
        text = request.sources ? kHeader + QStringLiteral("\tsource\n") : kHeader + u'\n';
    }
    for (const Mods::FieldRow& row : rows) {
        text += tableLine(row, request.sources);
    }
    printOut(text);
}

// As show lists a text screen: the screen's title, then a value a line, and under a value the
// step that set it.
void printScreens(const QList<Mods::FieldRow>& rows, const RowsRequest& request) {
    QString text;
    QJsonArray screens;
    for (const Mods::FieldRow& row : rows) {
        const CatalogueField& field = *row.field;
        // Compares only with the last screen opened, so this relies on the rows of a screen
        // standing together.
        if (screens.isEmpty() || screens.last()[QStringLiteral("screen")] != field.screen) {
            text += (screens.isEmpty() ? QString() : QStringLiteral("\n")) +
                    QStringLiteral("%1 (%2)\n").arg(field.screenTitle, field.screen);
            screens.append(QJsonObject{{QStringLiteral("screen"), field.screen},
                                       {QStringLiteral("title"), field.screenTitle},
                                       {QStringLiteral("boxes"), QJsonArray()}});
        }
        const QString head = QStringLiteral("  %1: ").arg(rowName(field));
        text += head + terminalSafe(row.now) + QLatin1Char('\n');
        // The source line is indented by the length of head to start under the value: a name of 10
        // characters gives 2 + 10 + 2 = 14 spaces.
        if (row.source) {
            text += QString(head.size(), QLatin1Char(' ')) + sourceText(*row.source) +
                    QLatin1Char('\n');
        }
        QJsonObject box{{QStringLiteral("box"), field.box},
                        {QStringLiteral("label"), field.label},
                        {QStringLiteral("text"), row.now}};
        // A field without a key has no "key" entry at all here, whereas tableJson writes null for
        // it.
        if (const QString key = Mods::rowKey(field); key != kNone) {
            box.insert(QStringLiteral("key"), key);
        }
        if (row.source) {
            box.insert(QStringLiteral("source"), sourceJson(*row.source));
        }
        // Works on copies, which is why boxes and then screen are stored back; without that the
        // new box would be lost.
        QJsonObject screen = screens.last().toObject();
        QJsonArray boxes = screen[QStringLiteral("boxes")].toArray();
        boxes.append(box);
        screen[QStringLiteral("boxes")] = boxes;
        screens.replace(screens.size() - 1, screen);
    }
    if (request.json) {
        printJson(QJsonObject{{QStringLiteral("file"), request.gamePath},
                              {QStringLiteral("screens"), screens}});
        return;
    }
    printOut(text);
}

// game is only a view, so the caller must keep the bytes alive until this returns.
CliResult<> showRows(const RowsRequest& request, QByteArrayView game,
                     const QHash<QString, ValueSource>& sources) {
    Mods::FieldTableInput input{game, std::nullopt, sources, {}};
    // The index files are read only when rows of the saved games can be shown, so trouble with
    // them cannot fail a request for another screen, such as the injuries.
    if (request.screen.isEmpty() || request.screen == kSavedGamesWindow) {
        // The saved games' index files lie beside the game file.
        FileResult<QHash<QString, QString>> names =
            Mods::savedGameNames(QFileInfo(request.gamePath).absoluteDir());
        if (!names.ok()) {
            return fileError(names.error());
        }
        input.savedGameNames = std::move(names.value());
    }
    QList<Mods::FieldRow> rows = Mods::fieldTable(input);
    // The table is built for all screens and cut down afterwards. This also drops the saved games'
    // rows when their names were not read above.
    if (!request.screen.isEmpty()) {
        rows.removeIf(
            [&](const Mods::FieldRow& row) { return row.field->screen != request.screen; });
    }
    if (request.table) {
        printTable(rows, request);
    } else {
        printScreens(rows, request);
    }
    return {};
}

}  // namespace

bool isValueScreen(const QString& screen) {
    return screen == kInjuriesWindow || screen == kWagesWindow;
}

// The comparison is case-sensitive: "Injuries" does not match "injuries".
bool isCatalogueScreen(const QString& screen) {
    return std::ranges::any_of(fieldCatalogue(),
                               [&](const CatalogueField& field) { return field.screen == screen; });
}

CliResult<> showFieldRows(const RowsRequest& request) {
    // The sources need the whole file, to tell whether it is what the history's last step left;
    // without them the fields' own bytes are enough, and far quicker to read.
    if (request.sources) {
        const CliResult<QByteArray> game = readGameFile(request.gamePath);
        if (!game.ok()) {
            return game.error();
        }
        const CliResult<QHash<QString, ValueSource>> sources =
            sourcesOf(request.gamePath, game.value());
        if (!sources.ok()) {
            return sources.error();
        }
        // The bytes and the sources both belong to this block and outlive the call, as showRows
        // needs.
        return showRows(request, game.value(), sources.value());
    }
    // Offsets are the same as in the real file, but only the fields' read positions hold its
    // bytes. A view that looked anywhere else in this buffer would see zeros.
    const CliResult<FieldBytes> bytes = readFieldBytes(request.gamePath);
    if (!bytes.ok()) {
        return bytes.error();
    }
    return showRows(request, bytes.value().game(), {});
}
