#include "mods/mod_plan.h"

#include "mods/entry_write.h"
#include "mods/mod_values.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace Mods {

namespace {

// Bytes one entry wrote.
struct Written {
    ByteRange range;
    qsizetype mod = 0;
    qsizetype entry = 0;
};

bool writes(EntryStatus status, bool force) {
    return status == EntryStatus::Changes || (force && status == EntryStatus::Conflict);
}

// The mod applied alone to the game, each entry that would change it written: the bytes it
// would leave, and where. An entry that expects what another mod brings (a mod made on a copy
// that carries the other) writes nothing here, so the two stack rather than clash.
QList<Written> writeAlone(QByteArray& game, const Mod& mod, qsizetype modIndex) {
    QList<Written> written;
    for (qsizetype index = 0; index < mod.entries.size(); ++index) {
        const ModEntry& entry = mod.entries.at(index);
        if (!fitsIn(game, entry) || entryState(game, entry).status != EntryStatus::Changes) {
            continue;
        }
        writeEntry(game, entry);
        for (const ByteRange& range : regionOf(entry)) {
            written.append({range, modIndex, index});
        }
    }
    return written;
}

// Two mods clash where each, applied alone to the original, leaves different bytes at the
// same place.
QList<Clash> findClashes(QByteArrayView original, const QList<SourcedMod>& mods) {
    if (mods.size() < 2) {
        return {};
    }
    QList<QByteArray> alone;
    QList<QList<Written>> written;
    for (qsizetype index = 0; index < mods.size(); ++index) {
        alone.append(original.toByteArray());
        written.append(writeAlone(alone.last(), mods.at(index).mod, index));
    }
    std::set<std::tuple<qsizetype, qsizetype, QString>> seen;
    QList<Clash> clashes;
    for (qsizetype second = 0; second < mods.size(); ++second) {
        for (const Written& later : written.at(second)) {
            for (qsizetype first = 0; first < second; ++first) {
                for (const Written& earlier : written.at(first)) {
                    const qint64 from = std::max(earlier.range.offset, later.range.offset);
                    const qint64 to = std::min(earlier.range.end(), later.range.end());
                    if (from >= to ||
                        QByteArrayView(alone.at(first)).sliced(from, to - from) ==
                            QByteArrayView(alone.at(second)).sliced(from, to - from)) {
                        continue;
                    }
                    const QString key = mods.at(second).mod.entries.at(later.entry).key;
                    if (seen.emplace(first, second, key).second) {
                        clashes.append({first, second, key, earlier.entry, later.entry});
                    }
                }
            }
        }
    }
    return clashes;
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
            plan.outcomes.append({modIndex, index, state.status, state.fileValue});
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

}  // namespace Mods
