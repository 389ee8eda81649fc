/*
 * Reads, damages and drops the history kept for a game file, so that tests can inspect it and
 * leave nothing behind. All three find the history by the game file's path.
 */
#include "support/history_files.h"

#include <QDir>
#include <QFile>

DroppedHistory::~DroppedHistory() {
    (void)GameHistory::forget(gamePath_);
}

std::optional<GameHistory> historyOf(const QString& gamePath) {
    FileResult<GameHistory> history = GameHistory::read(gamePath, GameHistory::Depth::Full);
    if (!history.ok()) {
        qWarning("the history of %s cannot be read: %s", qPrintable(gamePath),
                 qPrintable(history.error().describe()));
        return std::nullopt;
    }
    return history.value();
}

void damageHistory(const QString& gamePath) {
    // The quick read is enough here, since only the history's folder is needed; without a readable
    // history nothing is damaged.
    const FileResult<GameHistory> history = GameHistory::read(gamePath, GameHistory::Depth::Quick);
    if (!history.ok()) {
        return;
    }
    const QDir folder(history.value().folder());
    for (const QString& name : folder.entryList(QDir::Files)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.write("damaged");
        }
    }
}
