#include "fields/byte_patch.h"

#include "gamefile/game_file.h"

namespace {

PartialWrite failureAt(const FileError& error, const QList<BytePatch>& patches, qsizetype failed) {
    QStringList labels;
    for (const BytePatch& patch : patches) {
        labels.append(patch.label);
    }
    return PartialWrite::stoppedAt(PartialWrite::Wording::Bytes, QString(), error, labels, failed);
}

}  // namespace

std::optional<PartialWrite> WriteBytePatches(const QString& gameFilePath,
                                             const QList<BytePatch>& patches) {
    GameFile file(gameFilePath);
    if (auto opened = file.open(); !opened.ok()) {
        return failureAt(opened.error(), patches, 0);
    }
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

std::optional<PartialWrite> WriteBytePatchGroups(const QString& gameFilePath,
                                                 const QList<QList<BytePatch>>& groups) {
    for (qsizetype g = 0; g < groups.size(); ++g) {
        std::optional<PartialWrite> failure = WriteBytePatches(gameFilePath, groups.at(g));
        if (!failure) {
            continue;
        }
        QStringList before;
        for (qsizetype earlier = 0; earlier < g; ++earlier) {
            for (const BytePatch& patch : groups.at(earlier)) {
                before.append(patch.label);
            }
        }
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
