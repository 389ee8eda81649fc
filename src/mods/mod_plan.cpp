#include "mods/mod_plan.h"

#include "mods/entry_write.h"
#include "mods/mod_values.h"

#include <algorithm>
#include <numeric>
#include <set>
#include <tuple>
#include <vector>

namespace Mods {

namespace {

// Where one mod, applied alone to the original, writes, and the bytes it leaves there.
struct LeftAlone {
    ByteRange range;
    qsizetype mod = 0;
    qsizetype entry = 0;
    QByteArray bytes;
};

// The mod applied alone to scratch, each entry that would change it written, and scratch put
// back as original after: the bytes the mod leaves where it writes. An entry that expects what
// another mod brings (a mod made on a copy that carries the other) writes nothing here, so the
// two stack rather than clash.
void writeAlone(QByteArray& scratch, QByteArrayView original, const Mod& mod, qsizetype modIndex,
                std::vector<LeftAlone>& left) {
    const std::size_t first = left.size();
    for (qsizetype index = 0; index < mod.entries.size(); ++index) {
        const ModEntry& entry = mod.entries.at(index);
        if (!fitsIn(scratch, entry) || entryState(scratch, entry).status != EntryStatus::Changes) {
            continue;
        }
        writeEntry(scratch, entry);
        for (const ByteRange& range : regionOf(entry)) {
            left.push_back({range, modIndex, index, {}});
        }
    }
    // The bytes are taken once every entry is written: a later entry of the mod may write over
    // an earlier one, and what the mod leaves is what counts.
    for (std::size_t each = first; each < left.size(); ++each) {
        left[each].bytes = scratch.sliced(left[each].range.offset, left[each].range.length);
    }
    for (std::size_t each = first; each < left.size(); ++each) {
        const ByteRange& range = left[each].range;
        scratch.replace(range.offset, range.length, original.sliced(range.offset, range.length));
    }
}

// Two mods clash where each, applied alone to the original, leaves different bytes at the
// same place. Only the bytes the mods reach are kept, and the overlaps are found in one pass
// over them sorted by offset. Every pair of clashing entries is listed once, in the order of
// the later mod and its entry.
QList<Clash> findClashes(const QByteArray& original, const QList<SourcedMod>& mods) {
    if (mods.size() < 2) {
        return {};
    }
    QByteArray scratch = original;
    std::vector<LeftAlone> left;
    for (qsizetype index = 0; index < mods.size(); ++index) {
        writeAlone(scratch, original, mods.at(index).mod, index, left);
    }
    std::ranges::stable_sort(left, {}, [](const LeftAlone& each) { return each.range.offset; });

    std::set<std::tuple<qsizetype, qsizetype, qsizetype, qsizetype>> pairs;
    std::vector<const LeftAlone*> open;
    for (const LeftAlone& here : left) {
        std::erase_if(
            open, [&](const LeftAlone* each) { return each->range.end() <= here.range.offset; });
        for (const LeftAlone* other : open) {
            if (other->mod == here.mod) {
                continue;
            }
            const qint64 from = here.range.offset;
            const qint64 length = std::min(other->range.end(), here.range.end()) - from;
            if (QByteArrayView(other->bytes).sliced(from - other->range.offset, length) !=
                QByteArrayView(here.bytes).sliced(0, length)) {
                const LeftAlone& earlier = other->mod < here.mod ? *other : here;
                const LeftAlone& later = other->mod < here.mod ? here : *other;
                pairs.emplace(later.mod, later.entry, earlier.mod, earlier.entry);
            }
        }
        open.push_back(&here);
    }
    QList<Clash> clashes;
    for (const auto& [secondMod, secondEntry, firstMod, firstEntry] : pairs) {
        clashes.append({firstMod, secondMod, mods.at(secondMod).mod.entries.at(secondEntry).key,
                        firstEntry, secondEntry});
    }
    return clashes;
}

// Bytes one entry of the plan wrote.
struct Written {
    ByteRange range;
    qsizetype mod = 0;
    qsizetype entry = 0;
};

bool writes(EntryStatus status, bool force) {
    return status == EntryStatus::Changes || (force && status == EntryStatus::Conflict);
}

bool overlaps(const ByteRange& a, const ByteRange& b) {
    return a.offset < b.end() && b.offset < a.end();
}

// The mod before modIndex that wrote last over the entry's bytes, or -1 when none did (or the
// mod's own entries wrote there since).
qsizetype leftByEarlierMod(const QList<Written>& written, const ModEntry& entry,
                           qsizetype modIndex) {
    const QList<ByteRange> region = regionOf(entry);
    for (auto each = written.rbegin(); each != written.rend(); ++each) {
        if (std::ranges::any_of(
                region, [&](const ByteRange& range) { return overlaps(range, each->range); })) {
            return each->mod < modIndex ? each->mod : -1;
        }
    }
    return -1;
}

}  // namespace

bool Plan::refused() const {
    return !forced && (!clashes.isEmpty() || count(EntryStatus::Conflict) > 0);
}

qsizetype Plan::count(EntryStatus status) const {
    return std::ranges::count_if(outcomes,
                                 [status](const EntryOutcome& o) { return o.status == status; });
}

Plan planMods(const QByteArray& game, const QList<SourcedMod>& mods, bool force) {
    Plan plan;
    // Shared with the caller's bytes until the first write: a game file is 1.4 MB.
    plan.original = game;
    plan.changed = plan.original;
    plan.forced = force;
    plan.clashes = findClashes(game, mods);
    QList<Written> written;
    for (qsizetype modIndex = 0; modIndex < mods.size(); ++modIndex) {
        const Mod& mod = mods.at(modIndex).mod;
        for (qsizetype index = 0; index < mod.entries.size(); ++index) {
            const ModEntry& entry = mod.entries.at(index);
            const EntryState state = entryState(plan.changed, entry);
            plan.outcomes.append({modIndex, index, state.status, state.fileValue,
                                  state.status == EntryStatus::Conflict
                                      ? leftByEarlierMod(written, entry, modIndex)
                                      : -1});
            if (!fitsIn(plan.changed, entry)) {
                continue;
            }
            if (writes(state.status, force)) {
                const EditNotes notes = writeEntry(plan.changed, entry);
                plan.warnings += notes.warnings;
                plan.messages += notes.messages;
                for (const ByteRange& range : regionOf(entry)) {
                    written.append({range, modIndex, index});
                }
            } else if (state.status == EntryStatus::AlreadyThere) {
                if (const QString message = alreadySetMessage(entry); !message.isEmpty()) {
                    plan.messages.append(message);
                }
            }
        }
    }
    if (plan.refused()) {
        plan.changed = plan.original;
        plan.warnings.clear();
        return plan;
    }
    plan.changes = listChanges(plan.original, plan.changed);
    for (const Change& change : plan.changes) {
        const auto last = std::find_if(written.rbegin(), written.rend(), [&](const Written& w) {
            return change.offset >= w.range.offset && change.offset < w.range.end();
        });
        plan.changeSources.append(last == written.rend() ? -1 : last->mod);
    }
    return plan;
}

QList<SourcedMod> withoutConflicts(const QList<SourcedMod>& mods, const Plan& plan,
                                   QList<LeftOut>& left) {
    std::set<std::pair<qsizetype, qsizetype>> out;
    for (const EntryOutcome& outcome : plan.outcomes) {
        if (outcome.status == EntryStatus::Conflict) {
            out.emplace(outcome.mod, outcome.entry);
        }
    }
    for (const Clash& clash : plan.clashes) {
        out.emplace(clash.firstMod, clash.firstEntry);
        out.emplace(clash.secondMod, clash.secondEntry);
    }
    QList<SourcedMod> kept = mods;
    // From the back, so that the indexes still to remove stay valid.
    for (auto each = out.rbegin(); each != out.rend(); ++each) {
        kept[each->first].mod.entries.removeAt(each->second);
    }
    for (const auto& [mod, entry] : out) {
        left.append({mod, entry});
    }
    return kept;
}

namespace {

EntryOutcome& outcomeOf(Plan& plan, qsizetype mod, qsizetype entry) {
    return *std::ranges::find_if(plan.outcomes, [&](const EntryOutcome& outcome) {
        return outcome.mod == mod && outcome.entry == entry;
    });
}

// Adds to told the conflicts and clashes of a later round, whose entries given maps to their
// indexes in the mods as given.
void tellAlso(Plan& told, const Plan& round, const QList<QList<qsizetype>>& given) {
    for (const EntryOutcome& outcome : round.outcomes) {
        if (outcome.status == EntryStatus::Conflict) {
            EntryOutcome& conflict =
                outcomeOf(told, outcome.mod, given[outcome.mod][outcome.entry]);
            conflict.status = outcome.status;
            conflict.fileValue = outcome.fileValue;
            conflict.leftBy = outcome.leftBy;
        }
    }
    for (Clash clash : round.clashes) {
        clash.firstEntry = given[clash.firstMod][clash.firstEntry];
        clash.secondEntry = given[clash.secondMod][clash.secondEntry];
        told.clashes.append(clash);
    }
}

}  // namespace

PlanPastConflicts planPastConflicts(const QByteArray& game, const QList<SourcedMod>& mods) {
    PlanPastConflicts planned;
    planned.told = planMods(game, mods, false);
    planned.kept = planned.told;
    // For each mod, the index in the mods as given of each entry still kept.
    QList<QList<qsizetype>> given;
    for (const SourcedMod& mod : mods) {
        QList<qsizetype> indexes(mod.mod.entries.size());
        std::iota(indexes.begin(), indexes.end(), 0);
        given.append(indexes);
    }
    QList<SourcedMod> kept = mods;
    // An entry left out can put another in the way (a mod made on a copy that carries the
    // entry expects its value), so the mods are planned again until nothing stands in the way.
    // Each round leaves at least one entry out, so this ends.
    while (planned.kept.refused()) {
        QList<LeftOut> left;
        kept = withoutConflicts(kept, planned.kept, left);
        for (auto each = left.rbegin(); each != left.rend(); ++each) {
            planned.left.append({each->mod, given[each->mod][each->entry]});
            given[each->mod].removeAt(each->entry);
        }
        planned.kept = planMods(game, kept, false);
        tellAlso(planned.told, planned.kept, given);
    }
    std::ranges::sort(planned.left, {},
                      [](const LeftOut& each) { return std::pair(each.mod, each.entry); });
    planned.told.changes = planned.kept.changes;
    planned.told.changeSources = planned.kept.changeSources;
    planned.told.warnings = planned.kept.warnings;
    planned.told.messages = planned.kept.messages;
    return planned;
}

QList<Clash> distinctClashes(const QList<Clash>& clashes) {
    std::set<std::tuple<qsizetype, qsizetype, QString>> seen;
    QList<Clash> distinct;
    for (const Clash& clash : clashes) {
        if (seen.emplace(clash.firstMod, clash.secondMod, clash.field).second) {
            distinct.append(clash);
        }
    }
    return distinct;
}

}  // namespace Mods
