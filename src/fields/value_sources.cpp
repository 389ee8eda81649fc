/*
 * Turns the history's index of field sources into a hash, so callers look up by key.
 */
#include "fields/value_sources.h"

QHash<QString, ValueSource> valueSources(const GameHistory& history) {
    QHash<QString, ValueSource> sources;
    for (const FieldSource& field : history.fieldSources()) {
        sources.insert(field.key, {field.step, field.at, field.cause, field.source});
    }
    return sources;
}
