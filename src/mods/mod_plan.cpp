#include "mods/mod_plan.h"

#include <algorithm>

namespace Mods {

bool Plan::refused() const {
    return !forced && (!clashes.isEmpty() || count(EntryStatus::Conflict) > 0);
}

qsizetype Plan::count(EntryStatus status) const {
    return std::ranges::count_if(outcomes,
                                 [status](const EntryOutcome& o) { return o.status == status; });
}

Plan planMods(QByteArrayView game, const QList<SourcedMod>& /*mods*/, bool force) {
    Plan plan;
    plan.original = game.toByteArray();
    plan.changed = plan.original;
    plan.forced = force;
    return plan;
}

QString planText(const Plan& /*plan*/, const QList<SourcedMod>& /*mods*/) {
    return {};
}

}  // namespace Mods
