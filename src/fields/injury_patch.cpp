#include "fields/injury_patch.h"

namespace {

BytePatch removal(const InjurySlot& slot) {
    return {slot.position, QByteArray(1, '\0'), slot.name};
}

BytePatch restoration(const InjurySlot& slot) {
    return {slot.position, QByteArray(1, slot.restoreByte), slot.name};
}

}  // namespace

std::optional<PartialWrite> RemoveInjury(const QString& gameFilePath, const InjurySlot& slot) {
    return WriteBytePatches(gameFilePath, {removal(slot)});
}

std::optional<PartialWrite> RestoreInjury(const QString& gameFilePath, const InjurySlot& slot) {
    return WriteBytePatches(gameFilePath, {restoration(slot)});
}

std::optional<PartialWrite> RemoveAllInjuries(const QString& gameFilePath) {
    QList<BytePatch> patches;
    for (const InjurySlot& slot : injurySlots()) {
        patches.append(removal(slot));
    }
    return WriteBytePatches(gameFilePath, patches);
}

std::optional<PartialWrite> RestoreAllInjuries(const QString& gameFilePath) {
    QList<QList<BytePatch>> groups;
    for (const QList<InjurySlot>& group : injuryRestoreGroups()) {
        QList<BytePatch> patches;
        for (const InjurySlot& slot : group) {
            patches.append(restoration(slot));
        }
        groups.append(patches);
    }
    return WriteBytePatchGroups(gameFilePath, groups);
}
