#include "catalogue/known_fields.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/file_io.h"
#include "cli/json_output.h"
#include "gamefile/code_page.h"
#include "patches/injury_slots.h"
#include "patches/wage_limit.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("FieldCommands", text);
}

// One line of the field listing.
struct FieldLine {
    QString screen;
    QString label;
    QString box;  // "-" for a value no box shows
    int width;
    FilePos read;
    QList<FilePos> writes;  // none for a value that is only read
};

QList<FieldLine> fieldLines() {
    QList<FieldLine> lines;
    for (const KnownTextField& field : knownTextFields()) {
        lines.append({field.screen, field.label, field.box, field.field.width,
                      field.field.readPosition, field.field.positions});
    }
    for (const InjurySlot& slot : injurySlots()) {
        lines.append({QStringLiteral("injuries"),
                      tr("slot %1 (%2)").arg(slot.number).arg(slot.displayName()),
                      QString::fromLatin1(slot.nameButton),
                      1,
                      slot.filePos(),
                      {slot.filePos()}});
    }
    lines.append({QStringLiteral("wages"), tr("Wage limit"), QStringLiteral("-"), kWageValueWidth,
                  kWageLimitPositions.first(), kWageLimitPositions});
    for (const WageChoice& choice : kWageChoices) {
        for (const WageValueRead& read : kWageValueReads) {
            if (read.value == choice.value) {
                lines.append({QStringLiteral("wages"),
                              tr("%1 value").arg(QString::fromLatin1(choice.name)),
                              QStringLiteral("-"),
                              kWageValueWidth,
                              FilePos(read.position),
                              {}});
            }
        }
    }
    return lines;
}

QStringList hexPositions(const QList<FilePos>& positions) {
    QStringList hex;
    for (FilePos position : positions) {
        hex.append(hexPosition(position));
    }
    return hex;
}

}  // namespace

int runFields(const QStringList& arguments) {
    CommandLine line(QStringLiteral("fields"),
                     tr("Lists every field the editor knows, one a line, in the screens' order, "
                        "with tab-separated columns: screen, label, box, width in bytes, read "
                        "position, write positions (hexadecimal, 1-based, comma-separated). The "
                        "injury slots and the wage limit follow; a wage reference value, which "
                        "is only read, has \"-\" for its write positions."));
    const JsonOption json(line);
    if (auto done = line.parse(arguments, 0, 0)) {
        return *done;
    }
    QString text;
    QJsonArray array;
    for (const FieldLine& field : fieldLines()) {
        const QStringList writes = hexPositions(field.writes);
        text += QStringList{field.screen,
                            field.label,
                            field.box,
                            QString::number(field.width),
                            hexPosition(field.read),
                            writes.isEmpty() ? QStringLiteral("-") : writes.join(QLatin1Char(','))}
                    .join(QLatin1Char('\t')) +
                QLatin1Char('\n');
        array.append(QJsonObject{{QStringLiteral("screen"), field.screen},
                                 {QStringLiteral("label"), field.label},
                                 {QStringLiteral("box"), field.box},
                                 {QStringLiteral("width"), field.width},
                                 {QStringLiteral("read"), hexPosition(field.read)},
                                 {QStringLiteral("writes"), QJsonArray::fromStringList(writes)}});
    }
    if (json.isSet()) {
        printJson(array);
    } else {
        printOut(text);
    }
    return kSuccess;
}

int runShow(const QStringList& arguments) {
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
    if (auto done = line.parse(arguments, 1, 2)) {
        return *done;
    }
    const QString screen = line.positional().value(1);
    if (!screen.isEmpty() &&
        std::none_of(knownTextFields().begin(), knownTextFields().end(),
                     [&](const KnownTextField& field) { return field.screen == screen; })) {
        return reportFailure(line.usageError(tr("unknown screen '%1'").arg(screen)));
    }
    QList<const KnownTextField*> shown;
    for (const KnownTextField& field : knownTextFields()) {
        if (screen.isEmpty() || field.screen == screen) {
            shown.append(&field);
        }
    }
    // Only the span of the shown fields is read, in one go: some 80 KB of the 1.4 MB file.
    qint64 start = std::numeric_limits<qint64>::max();
    qint64 end = 0;
    for (const KnownTextField* field : shown) {
        start = std::min(start, field->field.readPosition.offset());
        end = std::max(end, field->field.readPosition.offset() + field->field.width);
    }
    const CliResult<LockedFile> game =
        openGameFile(line.positional().at(0), LockedFile::Access::ReadOnDemand);
    if (!game.ok()) {
        return reportFailure(game.error());
    }
    const FileResult<QByteArray> span = game.value().readAt(start, end - start);
    if (!span.ok()) {
        return reportFailure(fileError(span.error()));
    }
    QString text;
    QJsonArray screens;
    for (const KnownTextField* field : shown) {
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

        QJsonObject screen = screens.last().toObject();
        QJsonArray boxes = screen[QStringLiteral("boxes")].toArray();
        boxes.append(QJsonObject{{QStringLiteral("box"), field->box},
                                 {QStringLiteral("label"), field->label},
                                 {QStringLiteral("text"), boxText}});
        screen[QStringLiteral("boxes")] = boxes;
        screens.replace(screens.size() - 1, screen);
    }
    if (json.isSet()) {
        printJson(QJsonObject{{QStringLiteral("file"), line.positional().at(0)},
                              {QStringLiteral("screens"), screens}});
        return kSuccess;
    }
    printOut(text);
    return kSuccess;
}
