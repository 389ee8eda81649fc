#pragma once

#include "fields/byte_patch.h"
#include "fields/injury_slots.h"

// The four writes of the injury remover, each one step of the game file's history made by cause
// (the screen's title). Each failure names the players whose byte reached the game file before it
// and those whose byte did not.

// One opening: 0x00 at the slot's position.
BytePatchRun RemoveInjury(const QString& gameFilePath, const InjurySlot& slot,
                          const QString& cause);
// One opening: the slot's restore byte at its position.
BytePatchRun RestoreInjury(const QString& gameFilePath, const InjurySlot& slot,
                           const QString& cause);
// One opening: 0x00 at every slot, in slot order.
BytePatchRun RemoveAllInjuries(const QString& gameFilePath, const QString& cause);
// One opening per restore group, in group order.
BytePatchRun RestoreAllInjuries(const QString& gameFilePath, const QString& cause);
