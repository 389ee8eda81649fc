#pragma once

#include "patchfiles/stack_check.h"
#include "patchformat/patch_error.h"

#include <QString>

// The Patch Creator's message box text for a patch that could not be made, checked or applied:
// it names the file and says what is wrong in a player's words.
QString patchErrorMessage(const PatchError& error);

// The message for a list of patches and mods that could not be checked: the file at fault and
// why, a mod's every problem, and for a patch after others that it does not fit what they leave.
QString stackFailureMessage(const PatchError& failure);
