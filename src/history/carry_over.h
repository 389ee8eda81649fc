#pragma once

#include "gamefile/file_error.h"

#include <QString>

// A store in the layout before the database (the note original.json and the step files
// steps-NNNNNN.jsonl beside the kept copy) is carried over into the game file's history database
// once, under its lock, with every step; its files are then moved aside into a folder of the
// store, "carried-over-<UTC time>", never deleted. Damage in them stops the carry-over with
// nothing written, and is told as the history's.
namespace CarryOver {

FileResult<> ifFound(const QString& key);

}  // namespace CarryOver
