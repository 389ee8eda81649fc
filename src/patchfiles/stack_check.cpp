#include "patchfiles/stack_check.h"

#include "gamefile/edition.h"
#include "mods/mod_file.h"
#include "mods/mod_plan.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <optional>

namespace PatchFiles {

namespace {

using Kind = PatchError::Kind;

QString tr(const char* text) {
    return QCoreApplication::translate("PatchFiles", text);
}

// A file of the list as read: a patch's bytes, or the mod it holds.
struct Item {
    QString path;
    QByteArray patch;
    std::optional<Mods::Mod> mod;
};

// An error of the list's file at index.
PatchError ofItem(PatchError error, qsizetype index, const QString& path,
                  bool afterEarlierItems = false) {
    error.item = index;
    error.itemPath = path;
    error.afterEarlierItems = afterEarlierItems;
    return error;
}

// A mod is JSON, so it starts with an object; anything else is no file the list takes.
bool looksLikeJson(QByteArrayView bytes) {
    return bytes.trimmed().startsWith('{');
}

Outcome<Item> readItem(const QString& path, qsizetype index, const InputRules& rules) {
    const Outcome<QByteArray> bytes = readInput(path, rules);
    if (!bytes.ok()) {
        return ofItem(bytes.error(), index, path);
    }
    if (formatOf(bytes.value())) {
        return Item{path, bytes.value(), std::nullopt};
    }
    if (!looksLikeJson(bytes.value())) {
        return ofItem(PatchError{Kind::NotAPatch, path}, index, path);
    }
    const Result<Mods::Mod, Mods::ModError> mod = Mods::readMod(bytes.value());
    if (!mod.ok()) {
        const QStringList problems = mod.error().lines();
        PatchError error =
            ofItem(PatchError{Kind::DamagedPatch, path, problems.join(u'\n')}, index, path);
        error.modProblems = problems;
        return error;
    }
    return Item{path, {}, mod.value()};
}

// How the change list names a file: a mod by its name when it has one, else the file's name.
QString itemName(const Item& item) {
    if (item.mod && !item.mod->info.name.isEmpty()) {
        return item.mod->info.name;
    }
    return QFileInfo(item.path).fileName();
}

QString countOf(qsizetype count, const char* one, const char* many) {
    return count == 1 ? tr(one) : tr(many).arg(count);
}

}  // namespace

Outcome<StackCheck> checkStack(const QStringList& itemPaths, const QString& gamePath,
                               const InputRules& rules) {
    QList<Item> items;
    for (qsizetype index = 0; index < itemPaths.size(); ++index) {
        Outcome<Item> item = readItem(itemPaths.at(index), index, rules);
        if (!item.ok()) {
            return item.error();
        }
        items.append(std::move(item.value()));
    }
    const Outcome<QByteArray> game = readLockedInput(gamePath, kLargestGameFile);
    if (!game.ok()) {
        return game.error();
    }

    StackCheck stack;
    stack.items = items.size();
    stack.onePatch = items.size() == 1 && !items.first().mod;
    for (const Item& item : items) {
        stack.names.append(itemName(item));
    }
    QByteArray bytes = game.value();
    for (qsizetype index = 0; index < items.size();) {
        const Item& item = items.at(index);
        if (!item.mod) {
            const Outcome<QByteArray> patched = patchedGame(item.patch, item.path, bytes, gamePath);
            if (!patched.ok()) {
                return ofItem(patched.error(), index, item.path, index > 0);
            }
            // A patch alone is the source of every change, as it has always been shown.
            const auto fromItem = [&](const QString& line) {
                return items.size() == 1 ? line : tr("%1 [from %2]").arg(line, itemName(item));
            };
            const ChangeList list = listChanges(bytes, patched.value(), Padding::Leave);
            for (const Change& change : list.changes) {
                stack.lines.append(fromItem(change.text));
                if (!change.key.isEmpty()) {
                    stack.sourceByKey.insert(change.key, itemName(item));
                }
            }
            if (!list.paddingOnly.isEmpty()) {
                stack.lines.append(
                    fromItem(paddingSummary(list.paddingOnly.size(), PaddingNote::Plain)));
            }
            bytes = patched.value();
            ++index;
            continue;
        }
        // A patch always leaves a file of the 16 MB edition, so only the game file itself can
        // be of another, where a mod's fields are not.
        if (const Edition edition = editionOfLength(bytes.size()); edition != Edition::Edition16) {
            return PatchError{Kind::WrongEdition, gamePath, *editionRefusal(edition), bytes.size()};
        }
        QList<Mods::SourcedMod> run;
        for (; index < items.size() && items.at(index).mod; ++index) {
            run.append({itemName(items.at(index)), *items.at(index).mod});
        }
        // Planned with force, so the change list shows what writing over every conflict gives;
        // the conflicts and clashes still decide whether anything is written unasked.
        const Mods::Plan plan = Mods::planMods(bytes, run, true);
        // Told as a plan not yet forced: whether anything is written over is asked on Apply.
        Mods::Plan shown = plan;
        shown.forced = false;
        // The plan's lines name its changes first, then each conflict and clash.
        const qsizetype firstProblem = stack.lines.size() + plan.changes.size();
        const qsizetype problems = plan.count(Mods::EntryStatus::Conflict) + plan.clashes.size();
        for (qsizetype line = firstProblem; line < firstProblem + problems; ++line) {
            stack.problemLines.append(line);
        }
        stack.lines.append(Mods::planLines(shown, run) + Mods::alreadyThereLines(shown, run));
        stack.conflicts += plan.count(Mods::EntryStatus::Conflict);
        stack.clashes += Mods::distinctClashes(plan.clashes).size();
        stack.alreadyThere += plan.count(Mods::EntryStatus::AlreadyThere);
        for (qsizetype change = 0; change < plan.changes.size(); ++change) {
            if (!plan.changes.at(change).key.isEmpty()) {
                stack.sourceByKey.insert(plan.changes.at(change).key,
                                         run.at(plan.changeSources.at(change)).source);
            }
        }
        bytes = plan.changed;
    }
    stack.check = Check{game.value(), bytes, listChanges(game.value(), bytes)};
    return stack;
}

QString stackVerdict(const StackCheck& stack) {
    if (stack.needsForce()) {
        QStringList problems;
        if (stack.conflicts > 0) {
            problems.append(countOf(stack.conflicts, "1 conflict", "%1 conflicts"));
        }
        if (stack.clashes > 0) {
            problems.append(
                countOf(stack.clashes, "1 clash between mods", "%1 clashes between mods"));
        }
        return tr("Not everything fits: %1 (marked below). Nothing will be written unless you "
                  "choose to write over them.")
            .arg(problems.join(tr(" and ")));
    }
    if (stack.check.changes.isEmpty()) {
        return stack.items == 1
                   ? tr("This file already has every change of the mod, so there is nothing to "
                        "apply.")
                   : tr("This file already has every change of these files, so there is nothing "
                        "to apply.");
    }
    if (stack.onePatch) {
        return tr("The patch fits this file. These are the changes it will make:");
    }
    return stack.items == 1
               ? tr("The mod fits this file. These are the changes it will make:")
               : tr("The %1 files fit this file, applied in the order of the list. These are the "
                    "changes they will make:")
                     .arg(stack.items);
}

}  // namespace PatchFiles
