#pragma once

#include "fields/byte_patch.h"
#include "fields/injury_slots.h"

#include <optional>

// The four writes of the injury remover. Each failure names the players whose byte reached the
// game file before it and those whose byte did not.

// One opening: 0x00 at the slot's position.
std::optional<PartialWrite> RemoveInjury(const QString& gameFilePath, const InjurySlot& slot);
// One opening: the slot's restore byte at its position.
std::optional<PartialWrite> RestoreInjury(const QString& gameFilePath, const InjurySlot& slot);
// One opening: 0x00 at every slot, in slot order.
std::optional<PartialWrite> RemoveAllInjuries(const QString& gameFilePath);
// One opening per restore group, in group order.
std::optional<PartialWrite> RestoreAllInjuries(const QString& gameFilePath);
