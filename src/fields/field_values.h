#pragma once

#include "fields/field_catalogue.h"
#include "fields/injury_slots.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

// A field's value in the game file as mods and change items name it, for every layer that names
// one: the tool, the Patch Creator and the steps a screen records alike.

// How a value names an injury slot's states.
constexpr const char* kInjuredState = "injured";
constexpr const char* kRemovedState = "removed";

// The fields a mod may name, in the catalogue's order: the texts, the injury slots and the
// wage limit.
QList<const CatalogueField*> modFields();
// The field a mod names so ("english.Text5", "injuries.Command3", "wageLimit"), or nullptr.
const CatalogueField* modField(const QString& key);
QString modKey(const CatalogueField& field);

// The bytes from offset on, as many of length as the file holds.
QByteArray fieldBytesAt(QByteArrayView game, qint64 offset, qint64 length);

// Why a box text cannot be saved into the field, or an empty text: a character no box can hold,
// or more bytes than the field's width.
QString textEditProblem(const CatalogueField& field, const QString& boxText);

// Whether writing the text as the screens do would leave the field's bytes as they are.
bool writingChangesNothing(QByteArrayView game, const CatalogueField& field, const QString& text);

// The injury slot an injury field reads.
const InjurySlot& slotOf(const CatalogueField& field);

// The field's value in the game file, as a mod writes it: the text its box shows (without the
// spaces the screens write after a shorter text), the injury state, or the wage limit's name.
// Nothing for a field no mod names (a wage reference, a saved game's name).
std::optional<QString> fieldValueIn(QByteArrayView game, const CatalogueField& field);
