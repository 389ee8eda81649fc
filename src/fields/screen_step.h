#pragma once

#include "gamefile/file_error.h"
#include "history/in_place_step.h"

#include <QByteArray>
#include <QList>
#include <QString>

// A screen's writes in place as one step of the game file's history, whose cause is the screen's
// window title and whose change list names what changed by field.

// Records what the writes are about to make (planned: the file before with every write made, at
// writes), before the first write.
FileResult<> planScreenStep(InPlaceStep& step, const QByteArray& planned,
                            const QList<ByteRun>& writes, const QString& cause);

// After the last write (or the one that failed): a Save that stopped part-way adds a step of what
// it wrote.
FileResult<> recordScreenStep(InPlaceStep& step, const QString& cause);
