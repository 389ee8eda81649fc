#include "cli/edit_run.h"

#include "cli/file_io.h"
#include "cli/json_output.h"
#include "cli/terminal_text.h"
#include "fields/change_list.h"
#include "fields/step_changes.h"
#include "history/kept_original.h"

#include <QCoreApplication>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("EditRun", text);
}

// Keeps the file as it was read, the first time the tool changes it. Returns whether it was
// kept now.
CliResult<bool> keepOriginal(const GameChange& game, const ChangeOptions& options) {
    const FileResult<KeptOriginals::Keeping> kept = game.keepOriginal();
    if (kept.ok()) {
        if (kept.value().now) {
            printOut(KeptOriginals::keptSentence(game.path(), kept.value()) + u'\n');
            printOut(tr("The original of %1 is kept in %2; 'korvane-cli restore' puts it back.\n")
                         .arg(shownPath(game.path()), shownPath(KeptOriginals::folder())));
        }
        return kept.value().now;
    }
    if (kept.error().damaged) {
        // Going on without a copy would not help: a damaged store stops every change.
        return writeFailure(kept.error(), game.path());
    }
    if (options.noBackup()) {
        printWarning(tr("%1; going on without one (--no-backup)").arg(kept.error().reason));
        return false;
    }
    return CliFailure{kFileError, tr("%1: %2; nothing was written (--no-backup goes on without "
                                     "a copy)")
                                      .arg(shownPath(game.path()), kept.error().reason)};
}

}  // namespace

ChangeOptions::ChangeOptions(CommandLine& line)
    : line_(line),
      dryRun_(QStringLiteral("dry-run"), tr("Print what would change and write nothing.")),
      noBackup_(QStringLiteral("no-backup"),
                tr("Go on when no copy of the game file's original can be kept.")) {
    line.parser().addOption(dryRun_);
    line.parser().addOption(noBackup_);
    line.addQuietOption();
    line.addJsonSummaryOption();
}

QString ChangeOptions::cause() const {
    return line_.typed();
}

CliResult<> runEdits(const QString& gamePath, const GameEdits& edits, const ChangeOptions& options,
                     const QString& done) {
    CliResult<GameChange> game = openGameChange(gamePath);
    if (!game.ok()) {
        return game.error();
    }
    QByteArray changed = game.value().bytes();
    const EditNotes notes = applyEdits(changed, edits);
    for (const QString& warning : notes.warnings) {
        printWarning(warning);
    }
    for (const QString& message : notes.messages) {
        printOut(message + QLatin1Char('\n'));
    }
    return writeChanges(game.value(), changed, options, done);
}

CliResult<> writeChanges(GameChange& game, const QByteArray& changed, const ChangeOptions& options,
                         const QString& done, const QString& source) {
    const QList<Change> changes = listChanges(game.bytes(), changed);
    printOut(changeListText(changes));
    QHash<QString, QString> sourceByKey;
    if (!source.isEmpty()) {
        for (const Change& change : changes) {
            if (!change.key.isEmpty()) {
                sourceByKey.insert(change.key, source);
            }
        }
    }
    return writeToldChanges(game, changed, changes.size(), options, done, sourceByKey);
}

CliFailure writeFailure(const FileError& error, const QString& gamePath) {
    if (error.replaced) {
        return fileError(error);
    }
    return allOf(
        {fileError(error),
         CliFailure{kFileError, tr("nothing was written to %1").arg(shownPath(gamePath))}});
}

CliResult<> writeToldChanges(GameChange& game, const QByteArray& changed, qsizetype changes,
                             const ChangeOptions& options, const QString& done,
                             const QHash<QString, QString>& sourceByKey, const QJsonObject& more) {
    const QString file = shownPath(game.path());
    const auto summary = [&](bool written, bool keptNow) {
        if (!options.json()) {
            return;
        }
        QJsonArray items;
        for (const Change& change : listChanges(game.bytes(), changed)) {
            QJsonObject item = changeJson(change, game.bytes(), changed);
            if (sourceByKey.contains(change.key)) {
                item.insert(QStringLiteral("mod"), sourceByKey.value(change.key));
            }
            items.append(item);
        }
        printWriteSummary(game.path(), items, written, options.dryRun(), keptNow, more);
    };
    if (changes == 0) {
        printOut(tr("No changes: %1 already holds all of this.\n").arg(file));
        summary(false, false);
        return {};
    }
    if (options.dryRun()) {
        printOut(tr("Dry run: nothing was written to %1.\n").arg(file));
        summary(false, false);
        return {};
    }
    const CliResult<bool> kept = keepOriginal(game, options);
    if (!kept.ok()) {
        return kept.error();
    }
    if (auto written = game.write(
            changed,
            StepCause::change(options.cause(), stepChanges(game.bytes(), changed, sourceByKey)));
        !written.ok()) {
        return writeFailure(written.error(), game.path());
    }
    const QString written = changes == 1 ? tr("1 change written to %1.").arg(file)
                                         : tr("%1 changes written to %2.").arg(changes).arg(file);
    printOut((done.isEmpty() ? written : done) + QLatin1Char('\n'));
    summary(true, kept.value());
    return {};
}
