#pragma once

#include "history/history_step.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonArray>
#include <QString>

#include <optional>

// A step as one line of JSON, as the step files of the layout before the database held them
// (read once, when such a store is carried over), and the parts of a step that the database
// keeps as JSON texts. A line that is not a whole step of this form is damage (nothing is
// guessed).
namespace StepRecord {

std::optional<Step> fromLine(QByteArrayView line);

QString kindName(StepKind kind);
std::optional<StepKind> kindNamed(const QString& name);

QByteArray changesText(const QList<StepChange>& changes);
std::optional<QList<StepChange>> changesOf(const QByteArray& text);
QByteArray numbersText(const QList<int>& numbers);
std::optional<QList<int>> numbersOf(const QByteArray& text);

}  // namespace StepRecord
