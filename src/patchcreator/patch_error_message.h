#pragma once

#include "patchfiles/patch_error.h"

#include <QString>

// The Patch Creator's message box text for a patch that could not be made, checked or applied:
// it names the file and says what is wrong in a player's words.
QString patchErrorMessage(const PatchFiles::PatchError& error);
