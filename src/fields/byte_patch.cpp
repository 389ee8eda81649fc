/*
 * Writes labelled runs of bytes into the game file and keeps the file's history in step with them.
 * The order is fixed: a step is begun, the file the writes should leave is worked out in memory,
 * that plan goes to the history, and then the groups are written and the outcome recorded. An
 * error before the writing returns with no patch written. Once writing has started, the recording
 * follows whether or not a write failed.
 */
#include "fields/byte_patch.h"

#include "fields/screen_step.h"
#include "gamefile/game_file.h"

namespace {

QStringList labelsOf(const QList<BytePatch>& patches) {
    QStringList labels;
    for (const BytePatch& patch : patches) {
        labels.append(patch.label);
    }
    return labels;
}

// The labels keep the order of patches, so failed, an index into patches, also finds the label
// where the run stopped. Errors that come before any write pass 0.
PartialWrite failureAt(const FileError& error, const QList<BytePatch>& patches, qsizetype failed) {
    return PartialWrite::stoppedAt(PartialWrite::Wording::Bytes, QString(), error,
                                   labelsOf(patches), failed);
}

std::optional<PartialWrite> writeOpening(const QString& gameFilePath,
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

std::optional<PartialWrite> writeOpenings(const QString& gameFilePath,
                                          const QList<QList<BytePatch>>& groups) {
    for (qsizetype g = 0; g < groups.size(); ++g) {
        std::optional<PartialWrite> failure = writeOpening(gameFilePath, groups.at(g));
        if (!failure) {
            continue;
        }
        // The failure knows only its own group's labels, so the other groups are added around
        // them. With groups A B, C D and E, and D failing, written grows from C to A, B, C, and E
        // joins notWritten.
        QStringList before;
        for (qsizetype earlier = 0; earlier < g; ++earlier) {
            before += labelsOf(groups.at(earlier));
        }
        failure->written = before + failure->written;
        for (qsizetype later = g + 1; later < groups.size(); ++later) {
            failure->notWritten += labelsOf(groups.at(later));
        }
        return failure;
    }
    return std::nullopt;
}

// The file as the openings leave it, each group written whole or, where one reaches past the
// file's end (and writes nothing), neither it nor any after it.
struct Planned {
    QByteArray bytes;
    QList<ByteRun> writes;
};

Planned plannedOpenings(QByteArray bytes, const QList<QList<BytePatch>>& groups) {
    Planned planned{std::move(bytes), {}};
    for (const QList<BytePatch>& group : groups) {
        for (const BytePatch& patch : group) {
            // Mirrors the range check that writeOpening makes for a whole group before writing. In
            // a file of 100 bytes, a patch of 3 bytes at offset 98 would end at 101, so planning
            // stops with this group left out.
            if (patch.position.value < 1 ||
                patch.position.offset() + patch.bytes.size() > planned.bytes.size()) {
                return planned;
            }
        }
        for (const BytePatch& patch : group) {
            // As many bytes go in as come out, so the length checked above stays true for later
            // patches, and where patches overlap the later one wins, as it does in the file.
            planned.bytes.replace(patch.position.offset(), patch.bytes.size(), patch.bytes);
            planned.writes.append({patch.position.offset(), patch.bytes.size()});
        }
    }
    return planned;
}

}  // namespace

BytePatchRun WriteBytePatches(const QString& gameFilePath, const QList<BytePatch>& patches,
                              const QString& cause) {
    return WriteBytePatchGroups(gameFilePath, {patches}, cause);
}

BytePatchRun WriteBytePatchGroups(const QString& gameFilePath,
                                  const QList<QList<BytePatch>>& groups, const QString& cause) {
    QList<BytePatch> all;
    for (const QList<BytePatch>& group : groups) {
        all += group;
    }
    FileResult<InPlaceStep> step = InPlaceStep::begin(gameFilePath);
    if (!step.ok()) {
        return {failureAt(step.error(), all, 0), std::nullopt};
    }
    const Planned planned = plannedOpenings(step.value().before(), groups);
    if (auto recorded = planScreenStep(step.value(), planned.bytes, planned.writes, cause);
        !recorded.ok()) {
        return {failureAt(recorded.error(), all, 0), std::nullopt};
    }
    BytePatchRun run{writeOpenings(gameFilePath, groups), std::nullopt};
    // Recorded even when run.failure is set, because earlier writes may already be in the file.
    // Both members of the result can therefore be filled.
    if (const FileResult<> recorded = recordScreenStep(step.value(), cause); !recorded.ok()) {
        run.notRecorded = recorded.error();
    }
    return run;
}
