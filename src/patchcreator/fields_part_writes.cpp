/*
 * Carries out the part's writing actions: typed edits and mods go into the game file, and selected
 * rows into a new mod file. save, applyMod and applyModWithoutConflicts each hand writeChange a
 * function that turns the file's present bytes into the wanted ones; writeChange opens the file,
 * keeps the original, writes, and refreshes the table. Edits are planned as a mod too, so they
 * meet the same conflict check. Reverting writes nothing itself, but leaves edits for save to pick
 * up.
 */
#include "patchcreator/fields_part.h"

#include "fields/step_changes.h"
#include "history/game_change.h"
#include "mods/field_table.h"
#include "mods/game_edits.h"
#include "mods/mod_file.h"
#include "mods/mod_values.h"
#include "patchcreator/field_table_model.h"
#include "patchcreator/mod_details_dialog.h"
#include "patchcreator/patch_error_message.h"
#include "patchfiles/file_input.h"
#include "widgets/message_box.h"
#include "widgets/save_dialog.h"

#include <QDir>

// What the Fields part writes: its edits as one change of the game file, a mod applied, the
// selected rows saved as a mod.

namespace {

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString failureText(const FileError& error) {
    return FieldsPart::tr("File: %1\nReason: %2").arg(native(error.path), error.reason);
}

QString fieldName(const CatalogueField& field) {
    return FieldsPart::tr("%1 / %2 (%3)").arg(field.screenTitle, field.label, Mods::rowKey(field));
}

// How a mod's entry is named for people: its field, or a raw entry's offset.
QString entryName(const Mods::ModEntry& entry) {
    // A raw entry is named by its key even when it has a field attached.
    return entry.field && entry.kind != Mods::EntryKind::Raw ? fieldName(*entry.field) : entry.key;
}

}  // namespace

// changed gets the bytes just read from the opened file and gives the full new contents; setting
// stop calls the change off, and what it returns is then ignored. The result is true only if the
// write succeeded in full. False covers a refusal by the user, which brings no further message, as
// well as a failure and a file that already holds everything, both of which are told here, so
// callers just return.
bool FieldsPart::writeChange(
    const QString& action, const std::function<QByteArray(const QByteArray&, bool& stop)>& changed,
    const QHash<QString, QString>& sourceByKey) {
    const QString game = native(gameFilePath_);
    std::optional<FileError> failure;
    bool written = false;
    bool nothingToWrite = false;
    {
        // One opening, one read and one lock from the copy kept to the last byte written; the
        // table is read again only once the lock is let go.
        FileResult<GameChange> opened = GameChange::open(gameFilePath_);
        bool stop = false;
        if (!opened.ok()) {
            failure = opened.error();
            stop = true;
        }
        const QByteArray before = stop ? QByteArray() : opened.value().bytes();
        const QByteArray after = stop ? QByteArray() : changed(before, stop);
        // Compared as whole contents, so a change that comes out the same adds no step to the
        // history and keeps no original.
        nothingToWrite = !stop && after == before;
        // The first change Korvane makes to a file keeps it as it was, from the very bytes
        // changed.
        if (!stop && !nothingToWrite) {
            // Asks only when the copy fails. A yes goes on without a copy; a no sets stop, and the
            // game file is left unwritten.
            if (const auto kept = opened.value().keepOriginal();
                !kept.ok() &&
                !MessageBox::ask(this,
                                 tr("Korvane could not keep a copy of this game file as it is "
                                    "now, so it could not put it back later.\n\nFile: %1\n"
                                    "Reason: %2\n\nWrite the change without a copy?")
                                     .arg(game, kept.error().reason),
                                 QString(), QMessageBox::Warning)) {
                stop = true;
            }
        }
        if (!stop && !nothingToWrite) {
            // sourceByKey is read only now, after changed has run. The functions that apply a mod
            // fill that same map while they plan, so it has to come in by reference: a copy taken
            // at the call would still be empty.
            const StepCause cause =
                StepCause::change(tr("%1: Fields: %2").arg(windowTitle_, action),
                                  stepChanges(before, after, sourceByKey));
            if (const FileResult<> result = opened.value().write(after, cause); result.ok()) {
                written = true;
            } else {
                failure = result.error();
            }
        }
    }
    // Done whatever happened above, and before any message, so the table behind the dialog already
    // shows what the file holds.
    refresh();
    if (nothingToWrite) {
        MessageBox::show(this, tr("%1 already holds all of this: nothing was written.").arg(game));
    }
    // replaced tells whether the new contents reached the file before the failure. Either way the
    // result stays false, so save does not go on to drop the edits or report success.
    if (failure) {
        MessageBox::show(this,
                         failure->replaced
                             ? tr("%1 was written, but not every step succeeded.\n\n%2")
                                   .arg(game, failureText(*failure))
                             : tr("%1 could not be changed: nothing was written, and your edits "
                                  "are kept.\n\n%2")
                                   .arg(game, failureText(*failure)),
                         QString(), QMessageBox::Warning);
    }
    return written;
}

// Turns the edits into the entries of an unnamed mod and lets planMods work out the bytes. The
// check for texts that overwrite each other needs nothing from the file and comes before it is
// opened.
void FieldsPart::save() {
    const QList<int> rows = model_->pendingRows();
    if (rows.isEmpty()) {
        return;
    }
    Mods::Mod edits;
    QList<TextEdit> texts;
    for (const int row : rows) {
        const Mods::FieldRow& field = model_->fieldRow(row);
        // The entry carries the new value and the one the file held when the edit was first typed.
        // If "5" was changed to "7" and the file now holds "6", the entry expects "5", finds "6"
        // and is reported as a conflict.
        edits.entries.append(
            Mods::fieldEntry(*field.field, *model_->pending(row), model_->editedFrom(row)));
        if (field.field->kind == FieldKind::Text) {
            texts.append({field.field, *model_->pending(row)});
        }
    }
    // Two fields that share bytes, given different texts, would write over each other.
    if (const QStringList overlapping = conflictingTexts(texts); !overlapping.isEmpty()) {
        MessageBox::show(this,
                         tr("Nothing was written to %1: these edits would write over each other."
                            "\n\n%2")
                             .arg(native(gameFilePath_), overlapping.join(u'\n')),
                         QString(), QMessageBox::Warning);
        return;
    }
    const QList<Mods::SourcedMod> mods{{tr("the table's edits"), edits}};
    const QString game = native(gameFilePath_);
    // Held as a copy so that the bytes put back stay the same even if originalBytes_ is replaced
    // meanwhile; the copy shares its data, so it costs little.
    const QByteArray original = originalBytes_;
    // A field given back its original value gets the original's very bytes back (the zero
    // bytes after a shorter text, where the screens would write spaces), so that reverting
    // every field gives the original file.
    const auto withOriginalBytes = [&](QByteArray changed) {
        for (const int row : rows) {
            // Applies only to fields whose edit equals the original's value. The sizes must match
            // as well, since a field's offsets are used in both files and an offset in a longer or
            // shorter file need not mean the same field.
            const Mods::FieldRow& field = model_->fieldRow(row);
            if (!field.original || *field.original != *model_->pending(row) ||
                original.size() != changed.size()) {
                continue;
            }
            for (const Mods::ByteRange& range : Mods::regionOf(*field.field)) {
                if (range.end() <= changed.size()) {
                    changed.replace(range.offset, range.length,
                                    original.sliced(range.offset, range.length));
                }
            }
        }
        return changed;
    };
    // Declared outside the function that fills it because its warnings and messages are shown
    // after the write.
    Mods::Plan plan;
    const QString action =
        rows.size() == 1 ? tr("saved 1 field") : tr("saved %1 fields").arg(rows.size());
    const bool written = writeChange(
        action,
        [&](const QByteArray& bytes, bool& stop) {
            // The first plan may not write over anything unexpected. If it is refused, the fields
            // in conflict are listed, and only a yes leads to a second plan, from the same bytes,
            // that may.
            plan = Mods::planMods(bytes, mods, false);
            if (!plan.refused()) {
                return withOriginalBytes(plan.changed);
            }
            // Each entry expects the value the table read: a conflict is a field changed on
            // disk since.
            QStringList changedSince;
            for (const Mods::EntryOutcome& outcome : plan.outcomes) {
                if (outcome.status == Mods::EntryStatus::Conflict) {
                    // outcome.entry is a position in the mod's entries. It can index edits
                    // directly because edits is the only mod in this plan.
                    const Mods::ModEntry& entry = edits.entries.at(outcome.entry);
                    changedSince.append(
                        tr("%1: now \"%2\"").arg(entryName(entry), outcome.fileValue));
                }
            }
            if (!MessageBox::ask(this,
                                 tr("%1 has changed since the table read it, in these fields:"
                                    "\n\n%2\n\nWrite your edits over them?")
                                     .arg(game, changedSince.join(u'\n')),
                                 QString(), QMessageBox::Warning)) {
                stop = true;
                return bytes;
            }
            plan = Mods::planMods(bytes, mods, true);
            return withOriginalBytes(plan.changed);
        },
        {});
    if (!written) {
        return;
    }
    // What the file holds now is what was asked, whatever its spaces: no edit is left to save.
    model_->clearPending();
    // Saved blank, a country crashes the game: told after the save, as the country screens do.
    for (const QString& warning : plan.warnings) {
        MessageBox::show(this, warning, QString(), QMessageBox::Warning);
    }
    QStringList told{rows.size() == 1
                         ? tr("1 field has been saved to %1.").arg(game)
                         : tr("%1 fields have been saved to %2.").arg(rows.size()).arg(game)};
    told.append(plan.messages);
    MessageBox::show(this, told.join(u'\n'));
}

// Puts the original's values in as edits, replacing what was typed in those rows, so the user can
// still look them over before saving. A row whose value now is already the original's ends without
// an edit: of three selected rows with one unchanged, two are left to save.
void FieldsPart::revertToOriginal() {
    for (const int row : selectedRows()) {
        const Mods::FieldRow& field = model_->fieldRow(row);
        if (field.original && field.editable()) {
            model_->setPending(row, *field.original);
        }
    }
}

// Takes the value each row shows, so an edit not yet saved goes into the mod as typed. The
// original's value goes along as the one the mod expects to find; a field without a kept original
// passes none.
void FieldsPart::saveSelectedAsMod() {
    Mods::Mod mod;
    qsizetype leftOut = 0;
    for (const int row : selectedRows()) {
        const Mods::FieldRow& field = model_->fieldRow(row);
        if (!field.editable()) {
            ++leftOut;
            continue;
        }
        mod.entries.append(Mods::fieldEntry(*field.field, model_->shownValue(row), field.original));
    }
    if (mod.entries.isEmpty()) {
        MessageBox::show(this, tr("A mod holds the game file's texts, injuries and wage limit: "
                                  "select at least one of them."));
        return;
    }
    // Asked only once there is something to save. Cancelling this dialog or the next one leaves
    // without a file written.
    const std::optional<Mods::ModInfo> info = ModDetailsDialog::ask(this);
    if (!info) {
        return;
    }
    mod.info = *info;
    const QString path = SaveDialog::ask(this, tr("Save as Korvane mod"),
                                         tr("Korvane mods (*.json)"), QStringLiteral("json"));
    if (path.isEmpty()) {
        return;
    }
    QStringList inputs{gameFilePath_};
    if (!modPath_.isEmpty()) {
        inputs.append(modPath_);
    }
    const Outcome<> written = PatchFiles::writeOutput(path, Mods::writeMod(mod), inputs);
    if (!written.ok()) {
        MessageBox::show(this, patchErrorMessage(written.error()), QString(), QMessageBox::Warning);
        return;
    }
    QString told = tr("The mod has been saved to %1.").arg(native(path));
    if (leftOut > 0) {
        told += u'\n' + tr("%n selected field(s) lie outside the game file or are only read, "
                           "and are not in it.",
                           nullptr, int(leftOut));
    }
    MessageBox::show(this, told);
}

// Leaves unsaved edits in the table alone. If one of them is for a field the mod has just changed,
// a later save finds another value than the edit started from and asks before writing over it.
void FieldsPart::applyMod() {
    if (!mod_) {
        return;
    }
    // A copy, so that the plan, the recorded source and the final message all speak of the same
    // mod even if mod_ is replaced meanwhile.
    const Mods::SourcedMod mod = *mod_;
    const QString game = native(gameFilePath_);
    QHash<QString, QString> sourceByKey;
    const bool written = writeChange(
        tr("applied %1").arg(mod.source),
        [&](const QByteArray& bytes, bool& stop) {
            // Planned against the bytes just read, not against game_, which the marks in the table
            // come from. If the file has changed since the last refresh, the outcome can differ
            // from what the table shows.
            Mods::Plan plan = Mods::planMods(bytes, {mod}, false);
            if (plan.refused()) {
                if (!MessageBox::ask(this,
                                     tr("Not everything fits %1: the table marks each conflict."
                                        "\n\nWrite over them?")
                                         .arg(game),
                                     QString(), QMessageBox::Warning)) {
                    stop = true;
                    return bytes;
                }
                plan = Mods::planMods(bytes, {mod}, true);
            }
            for (const Change& change : plan.changes) {
                // Only a change that has a field key can be recorded as set by this mod; one
                // without a key is written all the same.
                if (!change.key.isEmpty()) {
                    sourceByKey.insert(change.key, mod.source);
                }
            }
            return plan.changed;
        },
        sourceByKey);
    if (written) {
        MessageBox::show(this, tr("%1 has been applied to %2.").arg(mod.source, game));
    }
}

// Asks nothing about conflicts, and so never sets stop: entries in the way are dropped and named
// afterwards.
void FieldsPart::applyModWithoutConflicts() {
    if (!mod_) {
        return;
    }
    const Mods::SourcedMod mod = *mod_;
    const QString game = native(gameFilePath_);
    QHash<QString, QString> sourceByKey;
    QStringList leftNames;
    const bool written = writeChange(
        tr("applied %1 without its conflicts").arg(mod.source),
        [&](const QByteArray& bytes, bool&) {
            // As the tool's import --skip-conflicts: planned again until nothing is in the way.
            const Mods::PlanPastConflicts past = Mods::planPastConflicts(bytes, {mod});
            for (const Mods::LeftOut& entry : past.left) {
                // entry.entry is the position in the mod's own entries, which is right here
                // because this is the only mod planned. The names are gathered during the write
                // and shown once it has succeeded.
                leftNames.append(entryName(mod.mod.entries.at(entry.entry)));
            }
            const Mods::Plan& plan = past.kept;
            for (const Change& change : plan.changes) {
                if (!change.key.isEmpty()) {
                    sourceByKey.insert(change.key, mod.source);
                }
            }
            return plan.changed;
        },
        sourceByKey);
    if (!written) {
        return;
    }
    MessageBox::show(this, leftNames.isEmpty()
                               ? tr("%1 has been applied to %2.").arg(mod.source, game)
                               : tr("%1 has been applied to %2 without these fields, which "
                                    "conflict with it:\n%3")
                                     .arg(mod.source, game, leftNames.join(u'\n')));
}
