/*
 * Turns injury slots into one-byte patches and hands them to the byte patch writer, labelled with
 * the player's name. Removal and restoration differ just in the byte, and the game file is not
 * read here first.
 */
#include "fields/injury_patch.h"

namespace {

BytePatch removal(const InjurySlot& slot) {
    return {slot.position, QByteArray(1, '\0'), slot.name};
}

BytePatch restoration(const InjurySlot& slot) {
    return {slot.position, QByteArray(1, slot.restoreByte), slot.name};
}

}  // namespace

BytePatchRun RemoveInjury(const QString& gameFilePath, const InjurySlot& slot,
                          const QString& cause) {
    return WriteBytePatches(gameFilePath, {removal(slot)}, cause);
}

BytePatchRun RestoreInjury(const QString& gameFilePath, const InjurySlot& slot,
                           const QString& cause) {
    return WriteBytePatches(gameFilePath, {restoration(slot)}, cause);
}

BytePatchRun RemoveAllInjuries(const QString& gameFilePath, const QString& cause) {
    QList<BytePatch> patches;
    for (const InjurySlot& slot : injurySlots()) {
        patches.append(removal(slot));
    }
    return WriteBytePatches(gameFilePath, patches, cause);
}

BytePatchRun RestoreAllInjuries(const QString& gameFilePath, const QString& cause) {
    // Groups stay separate lists because each gets its own opening of the file. The first holds
    // three patches, for slots 1, 2 and 5, which all restore 'A'.
    QList<QList<BytePatch>> groups;
    for (const QList<InjurySlot>& group : injuryRestoreGroups()) {
        QList<BytePatch> patches;
        for (const InjurySlot& slot : group) {
            patches.append(restoration(slot));
        }
        groups.append(patches);
    }
    return WriteBytePatchGroups(gameFilePath, groups, cause);
}
