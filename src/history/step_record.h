#pragma once

#include "history/history_step.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// A step as one line of JSON in the history's step files, and back. A line that is not a whole
// step of this form is damage (nothing is guessed).
namespace StepRecord {

QByteArray line(const Step& step);
std::optional<Step> fromLine(QByteArrayView line);

QString kindName(StepKind kind);

}  // namespace StepRecord
