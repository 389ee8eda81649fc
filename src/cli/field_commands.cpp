#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/file_io.h"
#include "cli/history_access.h"
#include "cli/json_output.h"
#include "cli/step_text.h"
#include "cli/terminal_text.h"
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

// Beside a value: the step that last set it, and the mod or patch it came from.
QString sourceText(const ValueSource& source) {
    QString text = tr("set by step %1 (%2, %3)")
                       .arg(source.step)
                       .arg(localTime(source.at), terminalSafe(source.cause));
    if (!source.source.isEmpty()) {
        text += tr(", from %1").arg(terminalSafe(source.source));
    }
    return text;
}

QJsonObject sourceJson(const ValueSource& source) {
    QJsonObject object{{QStringLiteral("step"), source.step},
                       {QStringLiteral("at"), source.at.toUTC().toString(Qt::ISODateWithMs)},
                       {QStringLiteral("cause"), source.cause}};
    if (!source.source.isEmpty()) {
        object.insert(QStringLiteral("mod"), source.source);
    }
    return object;
}

// Where each field's value comes from, for --source: from the game file's history.
CliResult<QHash<QString, ValueSource>> sourcesOf(const QString& gamePath) {
    const CliResult<GameHistory> history = readHistory(gamePath, GameHistory::Depth::Full);
    if (!history.ok()) {
        return history.error();
    }
    const CliResult<std::optional<QByteArray>> now = readGameNow(gamePath);
    if (!now.ok()) {
        return now.error();
    }
    warnOfStanding(gamePath, history.value(), history.value().standingOf(now.value()));
    return valueSources(history.value());
}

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
    CommandLine line(QStringLiteral("show"),
                     tr("Shows the texts of a game file as the screens' boxes show them: a "
                        "control byte as its picture, a line break of a multi-line box as a new "
                        "line."));
    line.addArgument(QStringLiteral("GAME"), tr("The game program file (16 MB edition)."));
    line.addArgument(QStringLiteral("SCREEN"),
                     tr("Only this screen (english, italian, ..., gameinfo, credits, fanclub, "
                        "startpics)."),
                     QStringLiteral("[SCREEN]"));
    const JsonOption json(line);
    const QCommandLineOption source(
        QStringLiteral("source"),
        tr("Beside each value, the step of the game file's history that last set it (its number, "
           "time and what made it) and the mod or patch it came from."));
    line.parser().addOption(source);
    if (auto done = line.parse(arguments, 1, 2)) {
        return *done;
    }
    const QString screen = line.positional().value(1);
    if (!screen.isEmpty() &&
        std::ranges::none_of(knownTextFields(),
                             [&](const CatalogueField& field) { return field.screen == screen; })) {
        return line.usageError(tr("unknown screen '%1'").arg(terminalSafe(screen)));
    }
    QList<const CatalogueField*> shown;
    for (const CatalogueField& field : knownTextFields()) {
        if (screen.isEmpty() || field.screen == screen) {
            shown.append(&field);
        }
    }
    // Only the span of the shown fields is read, in one go: some 80 KB of the 1.4 MB file.
    qint64 start = std::numeric_limits<qint64>::max();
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
    QHash<QString, ValueSource> sources;
    if (line.parser().isSet(source)) {
        CliResult<QHash<QString, ValueSource>> found = sourcesOf(line.positional().at(0));
        if (!found.ok()) {
            return found.error();
        }
        sources = std::move(found.value());
    }
    QString text;
    QJsonArray screens;
    for (const CatalogueField* field : shown) {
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
        const QString head = QStringLiteral("  %1 %2: ").arg(field->box, -6).arg(field->label);
        const QString indent = QLatin1Char('\n') + QString(head.size(), QLatin1Char(' '));
        text += head + QString(boxText).replace(QLatin1Char('\n'), indent) + QLatin1Char('\n');
        const auto valueSource = sources.constFind(field->key());
        if (valueSource != sources.constEnd()) {
            text += QString(head.size(), QLatin1Char(' ')) + sourceText(*valueSource) +
                    QLatin1Char('\n');
        }

        QJsonObject screen = screens.last().toObject();
        QJsonArray boxes = screen[QStringLiteral("boxes")].toArray();
        QJsonObject box{{QStringLiteral("box"), field->box},
                        {QStringLiteral("label"), field->label},
                        {QStringLiteral("text"), boxText}};
        if (valueSource != sources.constEnd()) {
            box.insert(QStringLiteral("source"), sourceJson(*valueSource));
        }
        boxes.append(box);
        screen[QStringLiteral("boxes")] = boxes;
        screens.replace(screens.size() - 1, screen);
    }
    if (json.isSet()) {
        printJson(QJsonObject{{QStringLiteral("file"), line.positional().at(0)},
                              {QStringLiteral("screens"), screens}});
        return {};
    }
    printOut(text);
    return {};
}
