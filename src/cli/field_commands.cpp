#include "code_page.h"
#include "command_line.h"
#include "commands.h"
#include "file_io.h"
#include "injury_slots.h"
#include "known_fields.h"
#include "wage_limit.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("FieldCommands", text);
}

QString positionList(const QList<FilePos>& positions) {
    QStringList hex;
    for (FilePos position : positions) {
        hex.append(hexPosition(position));
    }
    return hex.join(QLatin1Char(','));
}

QString fieldLine(const QString& screen, const QString& label, const QString& box, int width,
                  FilePos read, const QString& writes) {
    return QStringList{screen, label, box, QString::number(width), hexPosition(read), writes}.join(
               QLatin1Char('\t')) +
           QLatin1Char('\n');
}

}  // namespace

int runFields(const QStringList& arguments) {
    CommandLine line(QStringLiteral("fields"),
                     tr("Lists every field the editor knows, one a line, in the screens' order, "
                        "with tab-separated columns: screen, label, box, width in bytes, read "
                        "position, write positions (hexadecimal, 1-based, comma-separated). The "
                        "injury slots and the wage limit follow; a wage reference value, which "
                        "is only read, has \"-\" for its write positions."));
    if (auto done = line.parse(arguments, 0, 0)) {
        return *done;
    }
    QString text;
    for (const KnownTextField& field : knownTextFields()) {
        text += fieldLine(field.screen, field.label, field.box, field.field.width,
                          field.field.readPosition, positionList(field.field.positions));
    }
    for (const InjurySlot& slot : injurySlots()) {
        text += fieldLine(
            QStringLiteral("injuries"), tr("slot %1 (%2)").arg(slot.number).arg(slot.displayName()),
            QString::fromLatin1(slot.nameButton), 1, slot.filePos(), hexPosition(slot.filePos()));
    }
    text +=
        fieldLine(QStringLiteral("wages"), tr("Wage limit"), QStringLiteral("-"), kWageValueWidth,
                  kWageLimitPositions.first(), positionList(kWageLimitPositions));
    for (const WageChoice& choice : kWageChoices) {
        for (const WageValueRead& read : kWageValueReads) {
            if (read.value == choice.value) {
                text += fieldLine(QStringLiteral("wages"),
                                  tr("%1 value").arg(QString::fromLatin1(choice.name)),
                                  QStringLiteral("-"), kWageValueWidth, FilePos(read.position),
                                  QStringLiteral("-"));
            }
        }
    }
    printOut(text);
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
        openGameFile(line.positional().at(0), LockedFile::Reading::OnDemand);
    if (!game.ok()) {
        return reportFailure(game.error());
    }
    const FileResult<QByteArray> span = game.value().readAt(start, end - start);
    if (!span.ok()) {
        return reportFailure(fileError(span.error()));
    }
    QString text;
    QString shownScreen;
    for (const KnownTextField* field : shown) {
        if (field->screen != shownScreen) {
            text += (shownScreen.isEmpty() ? QString() : QStringLiteral("\n")) +
                    QStringLiteral("%1 (%2)\n").arg(field->screenTitle, field->screen);
            shownScreen = field->screen;
        }
        const QByteArray bytes =
            span.value().mid(field->field.readPosition.offset() - start, field->field.width);
        const QString head = QStringLiteral("  %1 %2: ").arg(field->box, -6).arg(field->label);
        QString boxText = field->boxText(CodePage::decode(bytes));
        boxText.replace(QLatin1Char('\n'),
                        QLatin1Char('\n') + QString(head.size(), QLatin1Char(' ')));
        text += head + boxText + QLatin1Char('\n');
    }
    printOut(text);
    return kSuccess;
}
