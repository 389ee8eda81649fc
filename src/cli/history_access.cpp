#include "cli/history_access.h"

#include "cli/terminal_text.h"
#include "gamefile/edition.h"
#include "gamefile/locked_file.h"
#include "gamefile/system_path.h"

#include <QCoreApplication>

#include <sys/stat.h>

#include <cerrno>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("HistoryAccess", text);
}

}  // namespace

CliResult<GameHistory> readHistory(const QString& gamePath, GameHistory::Depth depth) {
    FileResult<GameHistory> history = GameHistory::read(gamePath, depth);
    if (!history.ok()) {
        return fileError(history.error());
    }
    return std::move(history.value());
}

CliResult<GameHistory> readNewest(const QString& gamePath, int count) {
    FileResult<GameHistory> history = GameHistory::readNewest(gamePath, count);
    if (!history.ok()) {
        return fileError(history.error());
    }
    return std::move(history.value());
}

CliFailure noOriginal(const QString& gamePath) {
    return inputError(tr("%1: no original is kept for this file; the first command that "
                         "changes it keeps it as it is then")
                          .arg(shownPath(gamePath)));
}

// The original is copied out of the history, which is gone when this returns.
CliResult<KeptOriginal> keptOriginalOf(const QString& gamePath) {
    const CliResult<GameHistory> history = readHistory(gamePath, GameHistory::Depth::Quick);
    if (!history.ok()) {
        return history.error();
    }
    if (!history.value().original()) {
        return noOriginal(gamePath);
    }
    return *history.value().original();
}

CliResult<VouchedOriginal::Vouched> vouchedOriginalOf(const QString& gamePath,
                                                      const FileError& failure) {
    if (!failure.damaged) {
        return fileError(failure);
    }
    std::optional<VouchedOriginal::Vouched> vouched = VouchedOriginal::find(gamePath);
    if (!vouched) {
        return fileError(failure);
    }
    printWarning(tr("%1\nThe kept original, %2, is sound: it is the size and checksum recorded "
                    "when it was kept.")
                     .arg(describedFile(failure), shownPath(vouched->original.copyPath)));
    return std::move(*vouched);
}

// ENOTDIR covers a path that runs through a plain file, such as a/b where a is no folder. Any
// other failure of stat, such as a refused permission, gives false, so that opening the file
// reports it.
bool isMissing(const QString& gamePath) {
    struct stat status {};
    return ::stat(SystemPath::encode(gamePath).constData(), &status) != 0 &&
           (errno == ENOENT || errno == ENOTDIR);
}

CliResult<std::optional<QByteArray>> readGameNow(const QString& gamePath) {
    if (isMissing(gamePath)) {
        // An empty optional means no file; a file of zero length that opens would give an optional
        // holding an empty array. A file that goes away after the check above fails in open
        // instead, as an error.
        return std::optional<QByteArray>();
    }
    const FileResult<LockedFile> file =
        LockedFile::open(gamePath, kLargestGameFile, LockedFile::Access::Read);
    if (!file.ok()) {
        return fileError(file.error());
    }
    return std::optional<QByteArray>(file.value().bytes());
}

QString standingText(const QString& gamePath, const GameHistory& history,
                     GameHistory::Standing standing) {
    const QString game = shownPath(gamePath);
    switch (standing) {
        case GameHistory::Standing::AsLastLeft:
            return QString();
        case GameHistory::Standing::LastNotLanded:
            return tr("the last step (%1) did not land: %2 is as it was before it")
                .arg(history.lastNumber())
                .arg(game);
        case GameHistory::Standing::LastPartlyLanded:
            return tr("the last step (%1) may not have landed whole: %2 holds some of its changes "
                      "and not others (its writes were cut short); the next change Korvane makes "
                      "to the file finishes it first, and 'korvane-cli undo' takes it back "
                      "exactly")
                .arg(QString::number(history.lastNumber()), game);
        case GameHistory::Standing::ChangedElsewhere:
            return tr("%1 is not what Korvane's last step (%2) left: it was changed outside "
                      "Korvane, or another copy was put in its place")
                .arg(game, QString::number(history.lastNumber()));
        case GameHistory::Standing::Missing:
            return tr("%1 is not there (deleted or moved); 'korvane-cli restore' puts its "
                      "original back")
                .arg(game);
    }
    return QString();
}

void warnOfStanding(const QString& gamePath, const GameHistory& history,
                    GameHistory::Standing standing) {
    if (const QString text = standingText(gamePath, history, standing); !text.isEmpty()) {
        printWarning(text);
    }
}
