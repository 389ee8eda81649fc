/*
 * Hides rows of the field table by up to four conditions, all of which a row must meet. Each
 * setter stores its condition and has the rows filtered again only when it really changed.
 */
#include "patchcreator/field_filter.h"

#include "patchcreator/field_table_model.h"

FieldFilter::FieldFilter(FieldTableModel* fields, QObject* parent)
    : QSortFilterProxyModel(parent), fields_(fields) {
    setSourceModel(fields);
}

void FieldFilter::setSearch(const QString& text) {
    const QString search = text.toLower();
    if (search != search_) {
        search_ = search;
        invalidateRowsFilter();
    }
}

void FieldFilter::setChangedOnly(bool changedOnly) {
    if (changedOnly != changedOnly_) {
        changedOnly_ = changedOnly;
        invalidateRowsFilter();
    }
}

void FieldFilter::setSetBy(const QString& source) {
    if (source != setBy_) {
        setBy_ = source;
        invalidateRowsFilter();
    }
}

void FieldFilter::setScreen(const QString& screen) {
    if (screen != screen_) {
        screen_ = screen;
        invalidateRowsFilter();
    }
}

bool FieldFilter::filtering() const {
    return !search_.isEmpty() || changedOnly_ || !setBy_.isEmpty() || !screen_.isEmpty();
}

bool FieldFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (sourceParent.isValid()) {
        return false;
    }
    // The row number is the table model's own, not the number of the row as filtered.
    const Mods::FieldRow& row = fields_->fieldRow(sourceRow);
    if (changedOnly_ && !row.changed()) {
        return false;
    }
    // A row without a source was set by no mod or patch, so it never matches a name.
    if (!setBy_.isEmpty() && (!row.source || row.source->source != setBy_)) {
        return false;
    }
    if (!screen_.isEmpty() && row.field->screen != screen_) {
        return false;
    }
    // Comes last, as the first search of a row has to build its text. Both sides are in lower case
    // already, so a plain contains() ignores case.
    return search_.isEmpty() || fields_->searchText(sourceRow).contains(search_);
}
