#pragma once

#include "history/game_history.h"

#include <QDateTime>
#include <QHash>
#include <QString>

// Where each field's value now comes from: the step of the game file's history that last set it,
// and the mod or patch that brought it, for the tool's "show --source" and the window alike.
struct ValueSource {
    int step = 0;
    QDateTime at;    // UTC
    QString cause;   // what made the step: a screen's title, the tool's command line
    QString source;  // the mod or patch that set the field, empty when the cause alone did
};

// By field key ("english.Text5"), for every field a step whose change is in the file now set
// (the history's done steps, newest first, back to the last restore: the first step that names a
// key set its value). A field no such step names holds what the original held. From the index the
// store keeps (GameHistory::fieldSources), at any depth.
QHash<QString, ValueSource> valueSources(const GameHistory& history);
