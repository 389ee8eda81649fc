#pragma once

#include "cli/cli_failure.h"
#include "fields/value_sources.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>

#include <optional>

// Where each field's value comes from, as show --source tells it.

// Every field's source, from the game file's history read whole, for the file as it is now
// (nothing when it is gone). When the file is not what the history's last step left, a warning
// says so first.
CliResult<QHash<QString, ValueSource>> sourcesOf(const QString& gamePath,
                                                 const std::optional<QByteArray>& now);

// Beside a value: "set by step 3 (time, what made it), from MOD".
QString sourceText(const ValueSource& source);

// The source object of the value (json_output.h).
QJsonObject sourceJson(const ValueSource& source);
