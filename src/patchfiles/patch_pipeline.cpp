#include "patchfiles/patch_pipeline.h"

#include "gamefile/edition.h"

#include <QCoreApplication>

namespace PatchFiles {

namespace {

using Kind = PatchError::Kind;

QString tr(const char* text) {
    return QCoreApplication::translate("PatchFiles", text);
}

// A patch reader's error, which names no file, as the file at fault: the game file when it is
// not the one the patch is for, else the patch, whose too large a result is damage too.
PatchError placed(PatchError error, const QString& patchPath, const QString& gamePath) {
    if (error.kind == Kind::AlreadyApplied || error.kind == Kind::WrongFile) {
        error.path = gamePath;
        return error;
    }
    return {Kind::DamagedPatch, patchPath, error.reason};
}

// Why the file a patch made must not replace the game file, if it must not: the editor's
// screens write at the positions of the 16 MB edition, so a file of any other length would
// have them write into the wrong places; and a file left as it was already has the changes.
std::optional<PatchError> refusalOfResult(const QByteArray& original, const QByteArray& patched,
                                          const QString& patchPath, const QString& gamePath) {
    if (editionOfLength(patched.size()) != Edition::Edition16) {
        return PatchError{Kind::WrongLength, patchPath,
                          tr("The patch would make a file of %1 bytes, which is not a game file "
                             "of the 16 MB edition (%2 bytes).")
                              .arg(patched.size())
                              .arg(kEdition16Length)};
    }
    // An IPS patch carries no checksum: a file it leaves unchanged already has its changes.
    if (patched == original) {
        return PatchError{Kind::AlreadyApplied, gamePath,
                          tr("This file already has the changes of this patch.")};
    }
    return std::nullopt;
}

}  // namespace

Outcome<QByteArray> readPatch(const QString& path, const InputRules& rules) {
    Outcome<QByteArray> patch = readInput(path, rules);
    if (patch.ok() && !formatOf(patch.value())) {
        return PatchError{Kind::NotAPatch, path};
    }
    return patch;
}

Outcome<Pair> compare(const QString& unchangedPath, const QString& changedPath) {
    const Outcome<QByteArray> unchanged = readGameFile(unchangedPath);
    if (!unchanged.ok()) {
        return unchanged.error();
    }
    const Outcome<QByteArray> changed = readGameFile(changedPath);
    if (!changed.ok()) {
        return changed.error();
    }
    if (unchanged.value() == changed.value()) {
        return PatchError{Kind::Identical, unchangedPath, {}, 0, changedPath};
    }
    return pairOf(unchanged.value(), changed.value(), {unchangedPath, changedPath});
}

Pair pairOf(const QByteArray& unchanged, const QByteArray& changed, const QStringList& paths) {
    ChangeList list = listChanges(unchanged, changed, Padding::Leave);
    return Pair{unchanged, changed, std::move(list.changes), paths, std::move(list.paddingOnly)};
}

Outcome<qsizetype> writePatch(const QString& path, Format format, const Pair& pair) {
    const Outcome<QByteArray> patch = patchFormat(format).make(pair.unchanged, pair.changed);
    if (!patch.ok()) {
        return PatchError{Kind::CannotMake, path, patch.error().reason};
    }
    if (const Outcome<> written = writeOutput(path, patch.value(), pair.paths); !written.ok()) {
        return written.error();
    }
    return patch.value().size();
}

Outcome<Description> describe(const QByteArray& patch, const QString& patchPath) {
    const PatchFormat* format = formatOf(patch);
    if (!format) {
        return PatchError{Kind::NotAPatch, patchPath};
    }
    const Outcome<std::optional<Bps::Header>> header = format->describe(patch);
    if (!header.ok()) {
        return placed(header.error(), patchPath, QString());
    }
    return Description{format->id, header.value()};
}

Outcome<QByteArray> patchedGame(const QByteArray& patch, const QString& patchPath,
                                const QByteArray& game, const QString& gamePath) {
    const PatchFormat* format = formatOf(patch);
    if (!format) {
        return PatchError{Kind::NotAPatch, patchPath};
    }
    // A patch that carries no checksum (IPS) has the edition as the only check of the file.
    if (const Edition edition = editionOfLength(game.size());
        !format->checksFile && edition != Edition::Edition16) {
        return PatchError{Kind::UncheckedEdition, gamePath, *editionRefusal(edition), game.size()};
    }
    const Outcome<QByteArray> patched = format->apply(patch, game);
    if (!patched.ok()) {
        return placed(patched.error(), patchPath, gamePath);
    }
    if (auto refusal = refusalOfResult(game, patched.value(), patchPath, gamePath)) {
        return *refusal;
    }
    return patched.value();
}

Outcome<ChangeDone> apply(const QString& gamePath, const Check& check, ChangeWay way) {
    // Of whichever edition the check took, since the check knows the file by its bytes.
    way.expect = GameChange::Expect::AnyLength;
    bool changedSince = false;
    way.plan = [&check, &changedSince](const QByteArray& now, bool) {
        changedSince = now != check.original;
        return ChangePlan{check.patched, false, changedSince};
    };
    const FileResult<ChangeDone> changed = changeGame(gamePath, way);
    if (!changed.ok()) {
        return PatchError{Kind::Unreadable, changed.error().path, changed.error().reason};
    }
    if (changedSince) {
        return PatchError{Kind::ChangedSinceCheck, gamePath};
    }
    if (const std::optional<FileError>& written = changed.value().failedWrite) {
        return PatchError{written->replaced ? Kind::PartlyPatched : Kind::WriteFailed,
                          written->path, written->reason};
    }
    if (const std::optional<FileError>& notKept = changed.value().notKept;
        notKept && (notKept->damaged || way.keep == KeepPolicy::Required)) {
        return PatchError{Kind::WriteFailed, notKept->path, notKept->reason};
    }
    return changed.value();
}

}  // namespace PatchFiles
