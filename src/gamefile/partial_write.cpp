/*
 * Words the report on a series of writes that stopped part-way. stoppedAt() splits the labels at
 * the one that failed, and prompt() joins the headline, file, reason and both lists with the
 * phrases wordsFor() picks. The phrases are kept untranslated and pass through tr() when the
 * prompt is built, so they follow the translator in place at that moment.
 */
#include "gamefile/partial_write.h"

#include <QCoreApplication>
#include <QDir>

#include <cerrno>

namespace {

struct Words {
    const char* nothingWritten;
    const char* writtenBefore;
    const char* notWritten;
    // A text being saved when the failure came may hold its blank, or part of the new text.
    bool firstMayBePartial;
    const char* closing;  // nullptr: none
};

const Words& wordsFor(PartialWrite::Wording wording) {
    static const Words kTexts{
        QT_TRANSLATE_NOOP("PartialWrite", "Nothing was saved."),
        QT_TRANSLATE_NOOP("PartialWrite", "Saved before the failure: %1"),
        QT_TRANSLATE_NOOP("PartialWrite", "Not saved: %1"), true,
        QT_TRANSLATE_NOOP("PartialWrite",
                          "Your texts are still on the screen, so you can try again.")};
    // Borrows three phrases from kTexts, which therefore has to be initialised before it.
    static const Words kNames{
        kTexts.nothingWritten, kTexts.writtenBefore, kTexts.notWritten, false,
        QT_TRANSLATE_NOOP("PartialWrite",
                          "Your names are still on the screen, so you can try again.")};
    static const Words kBytes{QT_TRANSLATE_NOOP("PartialWrite", "Nothing was written."),
                              QT_TRANSLATE_NOOP("PartialWrite", "Written before the failure: %1"),
                              QT_TRANSLATE_NOOP("PartialWrite", "Not written: %1"), false, nullptr};
    switch (wording) {
        case PartialWrite::Wording::Texts:
            return kTexts;
        case PartialWrite::Wording::Names:
            return kNames;
        case PartialWrite::Wording::Bytes:
            break;
    }
    return kBytes;
}

QString tr(const char* text) {
    return QCoreApplication::translate("PartialWrite", text);
}

}  // namespace

PartialWrite PartialWrite::stoppedAt(Wording wording, const QString& headline,
                                     const FileError& error, const QStringList& labels,
                                     qsizetype failed) {
    // For labels A, B, C and failed 1, written is A and notWritten is B, C. The failed label thus
    // comes first in notWritten, where prompt() marks it as perhaps partly written.
    return {wording, headline, error, labels.mid(0, failed), labels.mid(failed)};
}

QString PartialWrite::prompt() const {
    const Words& words = wordsFor(wording);
    const QString comma = QStringLiteral(", ");
    // Both values go in with one arg() call, so a "%2" inside the path is not taken for the
    // reason's place.
    QString prompt =
        headline + QStringLiteral("\n\n") +
        tr("File: %1\nReason: %2\n\n").arg(QDir::toNativeSeparators(error.path), error.reason);
    prompt += written.isEmpty() ? tr(words.nothingWritten)
                                : tr(words.writtenBefore).arg(written.join(comma));
    // A file that was gone before the first write holds no part of anything: "Nothing was
    // saved." says it all.
    const bool goneBeforeFirstWrite = written.isEmpty() && error.reason == systemReason(ENOENT);
    // The missing file is recognised by the text of its reason, so this depends on the error
    // having been worded by systemReason().
    if (!goneBeforeFirstWrite) {
        // A copy, since the remark added to its first label belongs to this text and not to the
        // stored list.
        QStringList notWrittenNamed = notWritten;
        if (words.firstMayBePartial && !notWrittenNamed.isEmpty()) {
            notWrittenNamed.first() += tr(" (may be partly written)");
        }
        prompt += QStringLiteral("\n") + tr(words.notWritten).arg(notWrittenNamed.join(comma));
    }
    if (words.closing) {
        prompt += QStringLiteral("\n\n") + tr(words.closing);
    }
    return prompt;
}
