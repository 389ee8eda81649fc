/*
 * Holds the table that ties each command's name and help line to the function that runs it, and
 * hands it out as a read-only span. The functions themselves are only declared in the header this
 * includes.
 */
#include "cli/commands.h"

namespace {

// Each row gives name, summary and function in the order of Command's members. A name with a space
// is one command, not two levels. The name is written again where the function builds its
// CommandLine, as runFields and runShow do, so a renamed command must change in both places or its
// usage errors name the old one.
constexpr Command kCommands[] = {
    {"fields", "List every field the editor knows, with its positions.", runFields},
    {"show", "Show a game file's values as the screens do; --all: one table.", runShow},
    {"export", "Write the texts, injuries and wage limit of a game file as a mod.", runExport},
    {"import", "Apply mods to a game file, all at once.", runImport},
    {"set", "Set texts of a game file: SCREEN.BOX=TEXT.", runSet},
    {"mod make", "Make a mod of what differs between two copies, or of a patch.", runModMake},
    {"mod info", "Describe a mod: who made it and what it changes.", runModInfo},
    {"mod check", "Tell what importing mods would do to a game file; write nothing.", runModCheck},
    {"injuries", "Remove or restore the pre-set injuries.", runInjuries},
    {"wages", "Set the wage limit to 25k, 50k or 100k.", runWages},
    {"savegames list", "List the names of the saved games.", runSavegamesList},
    {"savegames rename", "Rename a saved game.", runSavegamesRename},
    {"patch make", "Make a BPS or IPS patch from an original and a changed game file.",
     runPatchMake},
    {"patch apply", "Apply a BPS or IPS patch to a game file.", runPatchApply},
    {"patch info", "Describe a patch file.", runPatchInfo},
    {"patch changes", "List what a patch would change in a game file.", runPatchChanges},
    {"original", "Show a game file's kept original and what changed since.", runOriginal},
    {"restore", "Put a game file's kept original back.", runRestore},
    {"history", "List the steps Korvane has made to a game file, newest first.", runHistory},
    {"undo", "Take back the last change to a game file, or go back to any step.", runUndo},
    {"redo", "Make again the change the last undo took back.", runRedo},
};

}  // namespace

std::span<const Command> commands() {
    // The span points at the constant array, which lasts as long as the program.
    return kCommands;
}
