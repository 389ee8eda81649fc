#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/history_access.h"
#include "cli/json_output.h"
#include "cli/step_text.h"
#include "cli/terminal_text.h"
#include "history/step_check.h"
#include "history/store_layout.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLocale>

#include <algorithm>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("HistoryCommands", text);
}

// The English locale is fixed, so 1234567 reads "1,234,567 bytes" whatever the user's own locale
// is.
QString byteCount(qint64 bytes) {
    return tr("%1 bytes").arg(QLocale(QLocale::English).toString(bytes));
}

QString standingWord(GameHistory::Standing standing) {
    switch (standing) {
        case GameHistory::Standing::AsLastLeft:
            return QStringLiteral("asLastLeft");
        case GameHistory::Standing::LastNotLanded:
            return QStringLiteral("lastNotLanded");
        case GameHistory::Standing::LastPartlyLanded:
            return QStringLiteral("lastPartlyLanded");
        case GameHistory::Standing::ChangedElsewhere:
            return QStringLiteral("changedElsewhere");
        case GameHistory::Standing::Missing:
            return QStringLiteral("missing");
    }
    return QString();
}

// Both parts must be lacking. An original without steps is still a history, and historyText lists
// it with a line saying that no step was made yet.
bool isEmpty(const GameHistory& history) {
    return !history.original() && history.steps().isEmpty();
}

// How many of the newest steps a listing shows unless asked for every one.
constexpr int kListed = 20;

// The history for people: the kept original and the store, then the steps read, newest first,
// and how many earlier ones were left out.
QString historyText(const QString& gamePath, const GameHistory& history,
                    GameHistory::Standing standing, const QList<StepFault>& faults) {
    QString text = tr("Game file: %1\n").arg(shownPath(gamePath));
    if (const std::optional<KeptOriginal>& original = history.original()) {
        text += tr("Original kept in: %1\nKept on: %2, %3\n")
                    .arg(shownPath(original->copyPath), localTime(original->keptAt),
                         byteCount(original->size));
    }
    text += tr("History: %1, %2 in all\n")
                .arg(shownPath(history.folder()), byteCount(history.storeBytes()));
    if (history.steps().isEmpty()) {
        return text + tr("No step yet: Korvane has not changed the file since it kept it.\n");
    }
    const QHash<int, int> takenBack = takenBackBy(history.steps());
    for (auto step = history.steps().crbegin(); step != history.steps().crend(); ++step) {
        QStringList marks{localTime(step->at)};
        if (const QString kind = stepKindText(*step); !kind.isEmpty()) {
            marks.append(kind);
        }
        if (takenBack.contains(step->number)) {
            marks.append(tr("taken back by step %1").arg(takenBack.value(step->number)));
        }
        if (std::any_of(faults.begin(), faults.end(),
                        [&step](const StepFault& fault) { return fault.number == step->number; })) {
            marks.append(tr("damaged"));
        }
        if (step == history.steps().crbegin() && standing == GameHistory::Standing::LastNotLanded) {
            marks.append(tr("did not land: the file is as it was before it"));
        }
        if (step == history.steps().crbegin() &&
            standing == GameHistory::Standing::LastPartlyLanded) {
            marks.append(tr("may not have landed whole: its writes were cut short"));
        }
        text += tr("\nStep %1: %2\n").arg(step->number).arg(marks.join(QStringLiteral(", ")));
        text += tr("  Made by: %1\n").arg(terminalSafe(step->cause));
        text += stepChangesText(step->changes, QStringLiteral("  "));
    }
    if (const int earlier = history.steps().first().number - 1; earlier > 0) {
        text +=
            earlier == 1
                ? tr("\n1 earlier step is not listed; --all lists every step.\n")
                : tr("\n%1 earlier steps are not listed; --all lists every step.\n").arg(earlier);
    }
    return text;
}

// The history as JSON, written as it is read: the record of the kept original and the store, then
// each step, newest first, so that a history of any length takes no more memory than one step.
// The steps' own faults are collected for the caller to tell.
FileResult<QList<StepFault>> printHistoryJson(const QString& gamePath, const GameHistory& history,
                                              GameHistory::Standing standing) {
    QJsonObject object{{QStringLiteral("file"), gamePath},
                       {QStringLiteral("standing"), standingWord(standing)},
                       {QStringLiteral("folder"), history.folder()},
                       {QStringLiteral("storeBytes"), history.storeBytes()}};
    if (const std::optional<KeptOriginal>& original = history.original()) {
        object.insert(QStringLiteral("original"),
                      QJsonObject{{QStringLiteral("path"), original->copyPath},
                                  {QStringLiteral("kept"),
                                   original->keptAt.toUTC().toString(Qt::ISODateWithMs)},
                                  {QStringLiteral("size"), original->size}});
    } else {
        object.insert(QStringLiteral("original"), QJsonValue());
    }
    QByteArray head = QJsonDocument(object).toJson(QJsonDocument::Indented);
    head.chop(3);  // "\n}\n": the steps follow
    printJsonText(head + ",\n    \"steps\": [");
    // Newest first, the last word on a step taken back is the first met: the undo that took it
    // back (a number), or a redo that made it again since (0).
    QHash<int, int> takenBy;
    QList<StepFault> faults;
    bool first = true;
    const FileResult<> listed =
        GameHistory::eachStep(gamePath, history.lastNumber(), [&](const Step& step) {
            QJsonObject json = stepJson(step);
            if (const int by = takenBy.value(step.number); by > 0) {
                json.insert(QStringLiteral("takenBackBy"), by);
            }
            if (step.kind == StepKind::Undo || step.kind == StepKind::Redo) {
                for (const int number : step.takesBack) {
                    if (!takenBy.contains(number)) {
                        takenBy.insert(number, step.kind == StepKind::Undo ? step.number : 0);
                    }
                }
            }
            if (std::optional<StepFault> fault = faultOf(step)) {
                faults.prepend(*fault);
            }
            printJsonText((first ? "\n        " : ",\n        ") +
                          QJsonDocument(json).toJson(QJsonDocument::Compact));
            first = false;
            return true;
        });
    printJsonText(first ? "]\n}\n" : "\n    ]\n}\n");
    if (!listed.ok()) {
        return listed.error();
    }
    return faults;
}

// Only a history that reads well and turns out empty is refused. Every failed read, whether from
// damage or from the system, goes on to GameHistory::forget, and if that fails too, its error is
// the one told.
CliResult<> forgetHistory(const QString& gamePath) {
    // A damaged history can be dropped too: that is one way out of it.
    if (const FileResult<GameHistory> history =
            GameHistory::read(gamePath, GameHistory::Depth::Quick);
        history.ok() && isEmpty(history.value())) {
        return inputError(tr("%1: Korvane keeps no history of this file").arg(shownPath(gamePath)));
    }
    if (auto forgotten = GameHistory::forget(gamePath); !forgotten.ok()) {
        return fileError(forgotten.error());
    }
    printOut(tr("The history of %1 and its kept original were dropped; the next change keeps "
                "the file as it is then.\n")
                 .arg(shownPath(gamePath)));
    return {};
}

// The damage a history read whole holds: a store that cannot be read as Korvane wrote it, or
// steps at odds with themselves.
FileResult<> soundnessOf(const QString& gamePath) {
    const FileResult<GameHistory> history = GameHistory::read(gamePath, GameHistory::Depth::Full);
    if (!history.ok()) {
        return history.error();
    }
    if (const QList<StepFault> faults = stepFaults(history.value().steps()); !faults.isEmpty()) {
        return stepDamage(history.value().gamePath(), history.value().folder(), faults.first());
    }
    return {};
}

CliResult<> repairHistory(const QString& gamePath) {
    const FileResult<> history = soundnessOf(gamePath);
    if (history.ok()) {
        printOut(tr("The history of %1 is sound: there is nothing to repair.\n")
                     .arg(shownPath(gamePath)));
        return {};
    }
    if (!history.error().damaged) {
        // A failure of the system (a folder that cannot be read) is no damage to move aside.
        return fileError(history.error());
    }
    const CliResult<std::optional<QByteArray>> now = readGameNow(gamePath);
    if (!now.ok()) {
        return now.error();
    }
    if (!now.value()) {
        return CliFailure{kFileError,
                          tr("%1: the file is not there, and a new history starts from the file "
                             "as it is; put it back first")
                              .arg(shownPath(gamePath))};
    }
    const QString folder = StoreLayout::folderOf(StoreLayout::keyPath(gamePath));
    printOut(tr("The history Korvane keeps of %1 is damaged (%2).\nWhat is damaged is moved "
                "aside, to %3.damaged-TIME, and a new history starts.\n")
                 .arg(shownPath(gamePath), shownPath(history.error().path), shownPath(folder)));
    const FileResult<GameHistory::Repair> repaired =
        GameHistory::repairKeeping(gamePath, *now.value());
    if (!repaired.ok()) {
        return fileError(repaired.error());
    }
    printOut(tr("The damaged files are kept in %1.\n").arg(shownPath(repaired.value().aside)));
    if (repaired.value().originalKept) {
        printOut(tr("The kept original %1 is sound (its size and checksum as recorded) and is "
                    "kept: the new history starts from it.\n")
                     .arg(shownPath(StoreLayout::copyOf(StoreLayout::keyPath(gamePath)))));
    } else {
        printOut(
            tr("The kept original could not be checked against its record, so it is kept "
               "aside with them; the new history starts from the file as it is now.\n"));
    }
    return {};
}

}  // namespace

CliResult<> runHistory(const QStringList& arguments) {
    CommandLine line(
        QStringLiteral("history"),
        tr("Lists the history Korvane keeps of a game file, newest step first: each step's "
           "number, time, what made it, its kind (a change, an undo, a redo, a going back, a "
           "restore) and its change list, with the steps undo took back marked; the %1 newest "
           "steps, and how many earlier ones there are (--all lists every one). Also where the "
           "original is kept and how large the history is. Says so when the file is not what "
           "the last step left (changed outside Korvane, or another copy put in its place).")
            .arg(kListed));
    line.addArgument(QStringLiteral("GAME"), tr("The game program file."));
    const JsonOption json(line);
    const QCommandLineOption repair(
        QStringLiteral("repair"),
        tr("For a damaged history: move its files aside and start a new history from the file "
           "as it is now."));
    const QCommandLineOption forget(
        QStringLiteral("forget"),
        tr("Drop the history and the kept original, so that the next change keeps the file as "
           "it is then."));
    const QCommandLineOption all(
        QStringLiteral("all"),
        tr("List every step, not only the %1 newest, and check each of them.").arg(kListed));
    line.parser().addOption(all);
    line.parser().addOption(repair);
    line.parser().addOption(forget);
    if (auto done = line.parse(arguments, 1, 1)) {
        return *done;
    }
    const QString gamePath = line.positional().at(0);
    if (line.parser().isSet(repair) && line.parser().isSet(forget)) {
        return line.usageError(tr("--repair and --forget cannot be given together"));
    }
    if (line.parser().isSet(forget)) {
        return forgetHistory(gamePath);
    }
    if (line.parser().isSet(repair)) {
        return repairHistory(gamePath);
    }
    // --all reads and checks every step, and --json writes each as it is read; a listing for
    // people reads the newest alone, so that it takes as long at fifty thousand steps as at ten.
    const CliResult<GameHistory> history =
        json.isSet()               ? readHistory(gamePath, GameHistory::Depth::Quick)
        : line.parser().isSet(all) ? readHistory(gamePath, GameHistory::Depth::Full)
                                   : readNewest(gamePath, kListed);
    if (!history.ok()) {
        return history.error();
    }
    if (isEmpty(history.value())) {
        return inputError(tr("%1: Korvane keeps no history of this file; the first command that "
                             "changes it starts one")
                              .arg(shownPath(gamePath)));
    }
    const CliResult<std::optional<QByteArray>> now = readGameNow(gamePath);
    if (!now.ok()) {
        return now.error();
    }
    const GameHistory::Standing standing = history.value().standingOf(now.value());
    warnOfStanding(gamePath, history.value(), standing);
    QList<StepFault> faults;
    if (json.isSet()) {
        const FileResult<QList<StepFault>> listed =
            printHistoryJson(gamePath, history.value(), standing);
        if (!listed.ok()) {
            return fileError(listed.error());
        }
        faults = listed.value();
    } else {
        faults = stepFaults(history.value().steps());
        printOut(historyText(gamePath, history.value(), standing, faults));
    }
    // Listed, so the damaged steps can be seen; told after, as the damage it is.
    QList<CliFailure> damage;
    for (const StepFault& fault : faults) {
        damage.append(
            fileError(stepDamage(history.value().gamePath(), history.value().folder(), fault)));
    }
    if (!damage.isEmpty()) {
        return allOf(damage);
    }
    return {};
}
