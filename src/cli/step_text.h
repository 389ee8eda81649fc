#pragma once

#include "history/history_step.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

// How the tool tells the steps of a game file's history.

// What kind of step it is, as a list names it: "undo of step 4", "redo of step 4", "back to
// step 2", "back to the original", "restore"; empty for a plain change.
QString stepKindText(const Step& step);

// The step's change list, one change a line after indent, each with the mod or patch that set
// it; nothing when it changed no byte.
QString stepChangesText(const QList<StepChange>& changes, const QString& indent);

// A moment as the tool shows it: local time, to the second.
QString localTime(const QDateTime& at);

// For each step that undo has taken back (and redo has not made again since), the undo step that
// took it back.
QHash<int, int> takenBackBy(const QList<Step>& steps);

// The step with every field, for --json: its kind as a word ("change", "undo", ...), its time in
// UTC, its ranges with their bytes in hexadecimal, its changes as change items with their source,
// their offset and values as the step recorded them (null for a step recorded before they were).
QJsonObject stepJson(const Step& step);
