/*
 * Builds a translated tail for a message from the path and reason of a FileError.
 */
#include "widgets/history_note.h"

#include <QCoreApplication>
#include <QDir>

QString notRecordedNote(const FileError& error) {
    // One arg() call fills both places, so a "%2" inside the path is left alone.
    return QCoreApplication::translate("HistoryNote",
                                       "\n\nThe change is in the game file, but it could not be "
                                       "added to the file's history, so the Patch Creator "
                                       "cannot undo it.\nFile: %1\nReason: %2")
        .arg(QDir::toNativeSeparators(error.path), error.reason);
}
