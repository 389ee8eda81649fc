/*
 * Writes labelled runs of bytes at given positions in a game file and, if that fails, tells by
 * label what reached the file and what did not. WriteBytePatches handles one list;
 * WriteBytePatchGroups calls it once for each group and widens the report to all groups. Nothing
 * is rolled back, so callers must show or use the report.
 */
#include "patches/byte_patch.h"

#include "gamefile/game_file.h"

#include <QCoreApplication>
#include <QDir>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("BytePatch", text);
}

// The patch at index failed counts as not written. With A, B and C and failed = 1, written is A
// and notWritten is B, C; with 0, nothing was written.
PatchFailure failureAt(const FileError& error, const QList<BytePatch>& patches, qsizetype failed) {
    PatchFailure failure{error, {}, {}};
    for (qsizetype i = 0; i < patches.size(); ++i) {
        (i < failed ? failure.written : failure.notWritten).append(patches.at(i).label);
    }
    return failure;
}

}  // namespace

QString PatchFailure::prompt(const QString& headline) const {
    QString prompt =
        headline + QStringLiteral("\n\n") +
        tr("File: %1\nReason: %2\n\n").arg(QDir::toNativeSeparators(error.path), error.reason);
    prompt += written.isEmpty()
                  ? tr("Nothing was written.")
                  : tr("Written before the failure: %1").arg(written.join(QStringLiteral(", ")));
    prompt +=
        QStringLiteral("\n") + tr("Not written: %1").arg(notWritten.join(QStringLiteral(", ")));
    return prompt;
}

std::optional<PatchFailure> WriteBytePatches(const QString& gameFilePath,
                                             const QList<BytePatch>& patches) {
    GameFile file(gameFilePath);
    if (auto opened = file.open(); !opened.ok()) {
        return failureAt(opened.error(), patches, 0);
    }
    // All ranges are checked before the first write, so a bad position in the last patch cannot
    // leave the earlier ones written.
    for (const BytePatch& patch : patches) {
        if (auto range = file.checkRange(patch.position, patch.bytes.size()); !range.ok()) {
            return failureAt(range.error(), patches, 0);
        }
    }
    for (qsizetype i = 0; i < patches.size(); ++i) {
        const BytePatch& patch = patches.at(i);
        if (auto written = file.WriteFieldBytes(patch.position, patch.bytes); !written.ok()) {
            return failureAt(written.error(), patches, i);
        }
    }
    file.close();
    return std::nullopt;
}

// Ranges are checked group by group, so a bad one in a later group comes to light after earlier
// groups are in the file. With groups A, B then C, D then E, a failed write of D reports A, B, C
// as written and D, E as not.
std::optional<PatchFailure> WriteBytePatchGroups(const QString& gameFilePath,
                                                 const QList<QList<BytePatch>>& groups) {
    for (qsizetype g = 0; g < groups.size(); ++g) {
        std::optional<PatchFailure> failure = WriteBytePatches(gameFilePath, groups.at(g));
        if (!failure) {
            continue;
        }
        QStringList before;
        for (qsizetype earlier = 0; earlier < g; ++earlier) {
            for (const BytePatch& patch : groups.at(earlier)) {
                before.append(patch.label);
            }
        }
        // Earlier groups go in front to keep the labels in the order of writing.
        failure->written = before + failure->written;
        for (qsizetype later = g + 1; later < groups.size(); ++later) {
            for (const BytePatch& patch : groups.at(later)) {
                failure->notWritten.append(patch.label);
            }
        }
        return failure;
    }
    return std::nullopt;
}
