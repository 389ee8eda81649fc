/*
 * Runs the two listing commands: runFields prints the field catalogue without opening a game file,
 * and runShow prints the values that one game file holds. runShow hands --all and the value
 * screens to showFieldRows, and for text screens reads one span of the file and cuts each field
 * out of it. Both commands build the plain text and the JSON side by side in one loop and print
 * just one of them at the end.
 */
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/field_rows_output.h"
#include "cli/file_io.h"
#include "cli/history_access.h"
#include "cli/json_output.h"
#include "cli/terminal_text.h"
#include "cli/value_source_text.h"
#include "fields/field_catalogue.h"
#include "fields/value_sources.h"
#include "gamefile/code_page.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("FieldCommands", text);
}

// Gives an empty list for a field without write positions, which runFields shows as "-" in the
// text and as an empty array in the JSON.
QStringList hexPositions(const QList<FilePos>& positions) {
    QStringList hex;
    for (FilePos position : positions) {
        hex.append(hexPosition(position));
    }
    return hex;
}

}  // namespace

CliResult<> runFields(const QStringList& arguments) {
    CommandLine line(
        QStringLiteral("fields"),
        tr("Lists every field the editor knows, one a line, in the screens' order, "
           "with tab-separated columns: screen, label, box, width in bytes, read "
           "position, write positions (hexadecimal offsets counted from 0, comma-separated). The "
           "injury slots and the wage limit follow; a wage reference value, which "
           "is only read, has \"-\" for its write positions. Last come the names "
           "of the saved games (screen SaveGame), whose positions are in the "
           "saved-game index files Gamess16.idx (16Mb game 1 to 7) and Gamess8.idx "
           "(8Mb game 1 to 7), not in the game file."));
    const JsonOption json(line);
    // A value here means the command is already over, by --help or a usage error. The two zeros
    // allow no positional argument.
    if (auto done = line.parse(arguments, 0, 0)) {
        return *done;
    }
    QString text;
    QJsonArray array;
    for (const CatalogueField& field : fieldCatalogue()) {
        const QStringList writes = hexPositions(field.field.positions);
        text += QStringList{field.screen,
                            field.label,
                            field.box,
                            QString::number(field.field.width),
                            hexPosition(field.field.readPosition),
                            writes.isEmpty() ? QStringLiteral("-") : writes.join(QLatin1Char(','))}
                    .join(QLatin1Char('\t')) +
                QLatin1Char('\n');
        array.append(QJsonObject{{QStringLiteral("screen"), field.screen},
                                 {QStringLiteral("label"), field.label},
                                 {QStringLiteral("box"), field.box},
                                 {QStringLiteral("width"), field.field.width},
                                 {QStringLiteral("read"), hexPosition(field.field.readPosition)},
                                 {QStringLiteral("writes"), QJsonArray::fromStringList(writes)}});
    }
    if (json.isSet()) {
        printJson(array);
    } else {
        printOut(text);
    }
    return {};
}

CliResult<> runShow(const QStringList& arguments) {
    CommandLine line(
        QStringLiteral("show"),
        tr("Shows the texts of a game file as the screens' boxes show them: a control byte as its "
           "picture, a line break of a multi-line box as a new line. The injuries and wages "
           "screens show each injury slot's state, the wage limit and its reference values. "
           "With --all, every field the editor knows, one a line after a line naming the "
           "columns (--no-header leaves it out), with tab-separated columns: screen, key (as mods "
           "and the commands name the field), label, positions "
           "(hexadecimal offsets counted from 0), width in bytes, bytes of room left (\"-\" for "
           "a field of fixed width), value; the saved games' names are read from the index "
           "files beside the game file."));
    line.addArgument(QStringLiteral("GAME"), tr("The game program file (16 MB edition)."));
    line.addArgument(QStringLiteral("SCREEN"),
                     tr("Only this screen (english, italian, ..., gameinfo, credits, fanclub, "
                        "startpics, injuries, wages; with --all, SaveGame too)."),
                     QStringLiteral("[SCREEN]"));
    const JsonOption json(line);
    const QCommandLineOption source(
        QStringLiteral("source"),
        tr("Beside each value, the step of the game file's history that last set it (its number, "
           "time and what made it) and the mod or patch it came from; with --all, as a last "
           "column (\"-\" for a value as the original held it)."));
    line.parser().addOption(source);
    const QCommandLineOption all(QStringLiteral("all"),
                                 tr("Every field of the catalogue as one table (see above)."));
    line.parser().addOption(all);
    const QCommandLineOption noHeader(
        QStringLiteral("no-header"),
        tr("With --all, leave out the first line, which names the columns (for scripts)."));
    line.parser().addOption(noHeader);
    if (auto done = line.parse(arguments, 1, 2)) {
        return *done;
    }
    // value(1) gives an empty string when SCREEN was left out, where at(1) would be out of range.
    // From here on an empty screen means all of them.
    const QString screen = line.positional().value(1);
    // Value screens take this way even without --all, since their fields are not among the texts
    // handled below. The name is checked against the whole catalogue here, but only against the
    // text fields further down.
    if (line.parser().isSet(all) || isValueScreen(screen)) {
        if (!screen.isEmpty() && !isCatalogueScreen(screen)) {
            return line.usageError(tr("unknown screen '%1'").arg(terminalSafe(screen)));
        }
        // The values fill RowsRequest by position: path, screen, table, json, sources, header. The
        // last four are all bool, so swapping two would still compile. header is the reverse of
        // --no-header.
        return showFieldRows({line.positional().at(0), screen, line.parser().isSet(all),
                              json.isSet(), line.parser().isSet(source),
                              !line.parser().isSet(noHeader)});
    }
    // Besides telling the user, this keeps shown from being empty for a mistyped screen, which
    // would leave start at its huge initial value and make the span's length negative.
    if (!screen.isEmpty() &&
        std::ranges::none_of(knownTextFields(),
                             [&](const CatalogueField& field) { return field.screen == screen; })) {
        return line.usageError(tr("unknown screen '%1'").arg(terminalSafe(screen)));
    }
    // These are pointers into the list that knownTextFields gives, so that list has to last until
    // the output loop is done.
    QList<const CatalogueField*> shown;
    for (const CatalogueField& field : knownTextFields()) {
        if (screen.isEmpty() || field.screen == screen) {
            shown.append(&field);
        }
    }
    // Only the span of the shown fields is read, in one go: some 80 KB of the 1.4 MB file.
    qint64 start = std::numeric_limits<qint64>::max();
    // start begins at the largest value so that the first field lowers it. Fields at offset 100
    // with width 20 and at offset 300 with width 10 give start 100 and end 310, a read of 210
    // bytes; the second field is then cut out at 300 - 100 = 200.
    qint64 end = 0;
    for (const CatalogueField* field : shown) {
        start = std::min(start, field->field.readPosition.offset());
        end = std::max(end, field->field.readPosition.offset() + field->field.width);
    }
    const CliResult<LockedFile> game =
        openGameFile(line.positional().at(0), LockedFile::Access::ReadOnDemand);
    if (!game.ok()) {
        return game.error();
    }
    const FileResult<QByteArray> span = game.value().readAt(start, end - start);
    if (!span.ok()) {
        return fileError(span.error());
    }
    // Stays empty without --source, so the lookups in the loop below find nothing and neither
    // output gets a source.
    QHash<QString, ValueSource> sources;
    if (line.parser().isSet(source)) {
        // The span read above is not enough here: the sources are worked out from the whole file
        // as it is now.
        const CliResult<std::optional<QByteArray>> now = readGameNow(line.positional().at(0));
        if (!now.ok()) {
            return now.error();
        }
        CliResult<QHash<QString, ValueSource>> found =
            sourcesOf(line.positional().at(0), now.value());
        if (!found.ok()) {
            return found.error();
        }
        sources = std::move(found.value());
    }
    QString text;
    QJsonArray screens;
    for (const CatalogueField* field : shown) {
        // A heading is opened whenever the screen differs from the last one opened, so the fields
        // of one screen must follow each other, or its heading would appear twice. The isEmpty
        // test has to come first, as last() needs an element. Only headings after the first get a
        // blank line before them.
        if (screens.isEmpty() || screens.last()[QStringLiteral("screen")] != field->screen) {
            text += (screens.isEmpty() ? QString() : QStringLiteral("\n")) +
                    QStringLiteral("%1 (%2)\n").arg(field->screenTitle, field->screen);
            screens.append(QJsonObject{{QStringLiteral("screen"), field->screen},
                                       {QStringLiteral("title"), field->screenTitle},
                                       {QStringLiteral("boxes"), QJsonArray()}});
        }
        const QByteArray bytes =
            span.value().mid(field->field.readPosition.offset() - start, field->field.width);
        const QString boxText = field->boxText(CodePage::decode(bytes));
        // The box name is padded on the right to six characters to line up the labels. Box "Text5"
        // with label "Title" gives a head of 2 + 6 + 1 + 5 + 2 = 16 characters, so further lines
        // of the value, and its source line, are indented by 16 spaces.
        const QString head = QStringLiteral("  %1 %2: ").arg(field->box, -6).arg(field->label);
        const QString indent = QLatin1Char('\n') + QString(head.size(), QLatin1Char(' '));
        // replace works in place, so it is given a copy: the JSON below needs boxText with its
        // plain line breaks and no indentation.
        text += head + QString(boxText).replace(QLatin1Char('\n'), indent) + QLatin1Char('\n');
        const auto valueSource = sources.constFind(field->key());
        if (valueSource != sources.constEnd()) {
            text += QString(head.size(), QLatin1Char(' ')) + sourceText(*valueSource) +
                    QLatin1Char('\n');
        }

        // toObject and toArray return copies, so the box reaches the output only once boxes is put
        // back into screen and screen back into screens. Within the loop this screen hides the
        // SCREEN argument of the same name.
        QJsonObject screen = screens.last().toObject();
        QJsonArray boxes = screen[QStringLiteral("boxes")].toArray();
        QJsonObject box{{QStringLiteral("box"), field->box},
                        {QStringLiteral("key"), field->key()},
                        {QStringLiteral("label"), field->label},
                        {QStringLiteral("text"), boxText}};
        if (valueSource != sources.constEnd()) {
            box.insert(QStringLiteral("source"), sourceJson(*valueSource));
        }
        boxes.append(box);
        screen[QStringLiteral("boxes")] = boxes;
        screens.replace(screens.size() - 1, screen);
    }
    // The text is dropped with --json, so that the output stays a single JSON document.
    if (json.isSet()) {
        printJson(QJsonObject{{QStringLiteral("file"), line.positional().at(0)},
                              {QStringLiteral("screens"), screens}});
        return {};
    }
    printOut(text);
    return {};
}
