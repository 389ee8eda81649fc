#include "edit_run.h"

#include "change_list.h"
#include "file_io.h"

#include <QCoreApplication>
#include <QDir>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("EditRun", text);
}

}  // namespace

int runEdits(const QString& gamePath, const GameEdits& edits, bool dryRun, const QString& done) {
    const CliResult<QByteArray> original = readGameFile(gamePath);
    if (!original.ok()) {
        return reportFailure(original.error());
    }
    QByteArray changed = original.value();
    const EditNotes notes = applyEdits(changed, edits);
    for (const QString& warning : notes.warnings) {
        reportFailure({kSuccess, tr("warning: %1").arg(warning)});
    }
    for (const QString& message : notes.messages) {
        printOut(message + QLatin1Char('\n'));
    }
    return writeChanges(gamePath, original.value(), changed, dryRun, done);
}

int writeChanges(const QString& gamePath, const QByteArray& original, const QByteArray& changed,
                 bool dryRun, const QString& done) {
    const QList<Change> changes = listChanges(original, changed);
    printOut(changeListText(changes));
    const QString file = QDir::toNativeSeparators(gamePath);
    if (changes.isEmpty()) {
        printOut(tr("No changes: %1 already holds all of this.\n").arg(file));
        return kSuccess;
    }
    if (dryRun) {
        printOut(tr("Dry run: nothing was written to %1.\n").arg(file));
        return kSuccess;
    }
    if (auto written = writeFileAtomically(gamePath, changed); !written.ok()) {
        return reportFailure(written.error());
    }
    const QString written = changes.size() == 1
                                ? tr("1 change written to %1.").arg(file)
                                : tr("%1 changes written to %2.").arg(changes.size()).arg(file);
    printOut((done.isEmpty() ? written : done) + QLatin1Char('\n'));
    return kSuccess;
}
