#pragma once

#include "gamefile/file_error.h"

#include <QString>
#include <QStringList>

// A run of writes that stopped part-way: the writes named in written reached the file, those in
// notWritten did not. Every screen that writes several places reports a failure with this.
struct PartialWrite {
    // How the report speaks of the writes. A screen's Save "saves" the texts or names in its
    // boxes, which stay on the screen for another try; the patch buttons "write" bytes.
    enum class Wording { Texts, Names, Bytes };

    Wording wording = Wording::Bytes;
    QString headline;
    FileError error;
    QStringList written;
    QStringList notWritten;

    // The writes of labels before failed went through; the one at failed stopped with error.
    static PartialWrite stoppedAt(Wording wording, const QString& headline, const FileError& error,
                                  const QStringList& labels, qsizetype failed);

    // The headline, the file and the reason, then what was and was not written.
    QString prompt() const;
};
