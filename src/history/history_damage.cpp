/*
 * Builds the error for a damaged history, with the repair command for that game file worked into
 * its text.
 */
#include "history/history_damage.h"

#include <QCoreApplication>
#include <QDir>

FileError historyDamage(const QString& gamePath, const QString& file, const QString& what) {
    const QString game = QDir::toNativeSeparators(gamePath);
    const QString advice =
        QCoreApplication::translate("GameHistory",
                                    "'korvane-cli history %1 --repair' keeps the damaged files "
                                    "aside and starts a new history, from the kept original "
                                    "when it is sound, else from the file as it is now")
            .arg(game);
    // All three texts go in through one arg call, so a percent sign followed by a digit in a path
    // or reason stays as it is.
    return FileError{file,
                     QCoreApplication::translate("GameHistory",
                                                 "the history Korvane keeps of %1 is damaged: "
                                                 "%2; %3")
                         .arg(game, what, advice),
                     false, true};
}
