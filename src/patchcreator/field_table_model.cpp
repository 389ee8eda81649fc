/*
 * Presents the catalogue's fields as a table and holds the user's edits beside the file's values
 * until they are saved. setRows brings in the rows; an edit enters through setData or setPending,
 * is checked by editProblem and then shows in place of the file's value. Edits, the values they
 * started from and the search texts are lists indexed by row, kept as long as the list of rows.
 * Cells telling what a mod would bring come separately through setModCells, after setRows. A
 * changed edit goes through rowChanged, which drops the row's search text and tells the views.
 */
#include "patchcreator/field_table_model.h"

#include "mods/mod_values.h"

#include <QFont>

namespace {

// How a line break of a multi-line value shows in its one-line cell.
const QString kShownBreak = QStringLiteral(u"\u2424");

QString oneLine(const QString& value) {
    QString shown = value;
    return shown.replace(u'\n', kShownBreak);
}

QString sourceText(const ValueSource& source) {
    // The mod first: a step's cause (a command line) is long, and its cell is cut.
    return source.source.isEmpty()
               ? FieldTableModel::tr("step %1: %2").arg(source.step).arg(source.cause)
               : FieldTableModel::tr("%1 (step %2: %3)")
                     .arg(source.source, QString::number(source.step), source.cause);
}

}  // namespace

FieldTableModel::FieldTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void FieldTableModel::setRows(QList<Mods::FieldRow> rows) {
    QList<std::optional<QString>> kept(rows.size());
    QStringList keptFrom(rows.size());
    // Carries unsaved edits over to the new rows, where the same field still stands at the same
    // row. An edit the file now holds, as after a save, is dropped: with "B" typed over "A", a
    // file that now says "B" ends the edit, while one that says "C" keeps it, still noted as made
    // from "A". On the first call there are no edits and the loop does not run.
    for (qsizetype row = 0; row < rows.size() && row < pending_.size(); ++row) {
        if (pending_.at(row) && rows.at(row).field == rows_.at(row).field &&
            *pending_.at(row) != rows.at(row).now) {
            kept[row] = pending_.at(row);
            keptFrom[row] = editedFrom_.at(row);
        }
    }
    // The lists change together between the two reset calls, so no view sees rows and edits of
    // different lengths.
    beginResetModel();
    rows_ = std::move(rows);
    pending_ = std::move(kept);
    editedFrom_ = std::move(keptFrom);
    // The cells are matched by row number and were made for the old rows, so the caller has to set
    // them again.
    modCells_.clear();
    // Made on the first search rather than here: most openings never search.
    searchTexts_ = QStringList(rows_.size());
    endResetModel();
}

QString FieldTableModel::shownValue(int row) const {
    return pending_.at(row).value_or(rows_.at(row).now);
}

QString FieldTableModel::editProblem(int row, const QString& value) const {
    const Mods::FieldRow& fieldRow = rows_.at(row);
    // Has to come before valueProblem, which ends the program for a kind of field that a mod
    // cannot name.
    if (!fieldRow.editable()) {
        return fieldRow.field->kind == FieldKind::SavedGameName
                   ? tr("a saved game's name lies in its index file, which the Saved games "
                        "screen renames")
                   : tr("the wage limit is copied from this value, which is only ever read");
    }
    return Mods::valueProblem(*fieldRow.field, value);
}

bool FieldTableModel::setPending(int row, const QString& value) {
    if (row < 0 || row >= rows_.size() || !editProblem(row, value).isEmpty()) {
        return false;
    }
    std::optional<QString> edit;
    // Typing the file's own value again removes the edit rather than keeping one that changes
    // nothing.
    if (value != rows_.at(row).now) {
        edit = value;
    }
    if (edit != pending_.at(row)) {
        // Notes the file's value only when an edit begins, so it must run before pending_ is
        // changed. Going from "A" to "B" and then to "C" leaves "A" noted.
        if (!pending_.at(row)) {
            editedFrom_[row] = rows_.at(row).now;
        }
        pending_[row] = edit;
        rowChanged(row);
    }
    // True also when the edit was there already; false means only a row out of range or a value
    // the field cannot take.
    return true;
}

void FieldTableModel::clearPending() {
    // pendingRows() returns a list of its own, so clearing edits does not disturb the loop.
    for (const int row : pendingRows()) {
        pending_[row].reset();
        rowChanged(row);
    }
}

QList<int> FieldTableModel::pendingRows() const {
    QList<int> rows;
    for (qsizetype row = 0; row < pending_.size(); ++row) {
        if (pending_.at(row)) {
            rows.append(int(row));
        }
    }
    return rows;
}

void FieldTableModel::setModCells(QList<std::optional<ModCell>> cells) {
    modCells_ = std::move(cells);
    // Only this column is announced, and search texts stay as they are, since they do not include
    // the mod's values. An empty table has no last row to name.
    if (!rows_.isEmpty()) {
        emit dataChanged(index(0, kWithMod), index(int(rows_.size()) - 1, kWithMod));
    }
}

const std::optional<FieldTableModel::ModCell>& FieldTableModel::modCell(int row) const {
    // Stands in for rows without a cell, so that a reference can be returned even when setModCells
    // was not called since the last setRows.
    static const std::optional<ModCell> none;
    return row < modCells_.size() ? modCells_.at(row) : none;
}

int FieldTableModel::rowCount(const QModelIndex& parent) const {
    // A cell has no children; Qt expects a table model to answer 0 for any valid parent.
    return parent.isValid() ? 0 : int(rows_.size());
}

int FieldTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

std::optional<int> FieldTableModel::roomLeft(int row) const {
    const Mods::FieldRow& fieldRow = rows_.at(row);
    // The row's own figure is for the value in the file, so it serves only while there is no edit.
    // A field that has no such figure gets none for an edit either.
    if (!pending_.at(row) || !fieldRow.roomLeft) {
        return fieldRow.roomLeft;
    }
    // With a width of 20 and an edit that takes 14 bytes, 6 are left. The count is of bytes as the
    // game stores them, not of characters.
    return fieldRow.field->field.width -
           Mods::textBytes(*fieldRow.field, *pending_.at(row)).value_or(0);
}

QVariant FieldTableModel::display(int row, int column) const {
    const Mods::FieldRow& fieldRow = rows_.at(row);
    const CatalogueField& field = *fieldRow.field;
    switch (Column(column)) {
        case kEdited:
            return pending_.at(row) ? QStringLiteral("*") : QString();
        case kScreen:
            return field.screenTitle;
        case kLabel:
            return field.label;
        case kKey:
            return Mods::rowKey(field);
        case kOffsets:
            return Mods::fieldOffsets(field);
        case kWidth:
            return field.field.width;
        case kRoomLeft:
            if (const std::optional<int> room = roomLeft(row)) {
                return *room;
            }
            return QString();
        case kOriginal:
            return oneLine(fieldRow.original.value_or(QString()));
        case kNow:
            return oneLine(shownValue(row));
        case kSource:
            return fieldRow.source ? sourceText(*fieldRow.source) : QString();
        case kWithMod:
            if (const std::optional<ModCell>& cell = modCell(row)) {
                return cell->conflict ? tr("conflict: %1").arg(oneLine(cell->value))
                                      : oneLine(cell->value);
            }
            return QString();
        case kColumnCount:
            break;
    }
    return {};
}

QVariant FieldTableModel::toolTip(int row, int column) const {
    const Mods::FieldRow& fieldRow = rows_.at(row);
    if (column == kEdited || column == kNow) {
        if (pending_.at(row)) {
            return tr("Edited, not saved yet: the file holds \"%1\".").arg(fieldRow.now);
        }
        if (!fieldRow.editable()) {
            // The value passed does not matter here: for a row that cannot be edited, editProblem
            // gives the reason before it looks at the value.
            return editProblem(row, fieldRow.now);
        }
    }
    if (column == kWithMod) {
        if (const std::optional<ModCell>& cell = modCell(row); cell && cell->conflict) {
            return tr("Conflict: the mod expects \"%1\" and brings \"%2\", but the file holds "
                      "\"%3\".")
                .arg(cell->expects, cell->value, cell->holds);
        }
    }
    if (column == kOriginal && !fieldRow.original) {
        return fieldRow.field->file == FieldFile::Game
                   ? tr("No original is kept of this game file yet.")
                   : tr("The kept original is of the game file, not of the saved games' index "
                        "files.");
    }
    // A long value is cut in its cell; its tooltip shows it whole.
    const QString shown = display(row, column).toString();
    return shown.isEmpty() ? QVariant() : QVariant(shown);
}

QVariant FieldTableModel::data(const QModelIndex& index, int role) const {
    // The row lists are read without further checks below, so an index of another model or out of
    // range must stop here.
    if (!isCell(index)) {
        return {};
    }
    const int row = index.row();
    switch (role) {
        case Qt::DisplayRole:
            return display(row, index.column());
        case Qt::EditRole:
            // The editor needs the real line breaks; the displayed text has a sign in their place,
            // which would otherwise be saved as part of the value.
            return index.column() == kNow ? QVariant(shownValue(row))
                                          : display(row, index.column());
        case Qt::ToolTipRole:
            return toolTip(row, index.column());
        case kRowRole:
            // A view behind a filter or a sort numbers its rows differently; through this role it
            // gets the row to pass to this model's methods.
            return row;
        case Qt::AccessibleTextRole:
            if (index.column() == kEdited && pending_.at(row)) {
                // Said in words for screen readers, as the cell itself shows only an asterisk.
                return tr("edited");
            }
            return {};
        case Qt::FontRole:
            // Bold marks every cell of an edited row, but for a conflict only the mod's cell.
            if (pending_.at(row) ||
                (index.column() == kWithMod && modCell(row) && modCell(row)->conflict)) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            return {};
        case Qt::TextAlignmentRole:
            if (index.column() == kWidth || index.column() == kRoomLeft) {
                return QVariant(Qt::AlignRight | Qt::AlignVCenter);
            }
            return {};
        default:
            return {};
    }
}

QVariant FieldTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= kColumnCount) {
        return {};
    }
    // The values first, beside one another, then where a field lies.
    static const char* const kHeaders[kColumnCount] = {
        QT_TR_NOOP("Edited"),       QT_TR_NOOP("Screen"),   QT_TR_NOOP("Label"),
        QT_TR_NOOP("Key"),          QT_TR_NOOP("Original"), QT_TR_NOOP("Now"),
        QT_TR_NOOP("With the mod"), QT_TR_NOOP("Source"),   QT_TR_NOOP("Room left"),
        QT_TR_NOOP("Width"),        QT_TR_NOOP("Offsets")};
    return tr(kHeaders[section]);
}

Qt::ItemFlags FieldTableModel::flags(const QModelIndex& index) const {
    if (!isCell(index)) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.column() == kNow && rows_.at(index.row()).editable()) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

bool FieldTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only the current value can be changed. The edit is held in the model and the file is not
    // touched; a refused value returns false and leaves the row as it was.
    if (role != Qt::EditRole || !isCell(index) || index.column() != kNow) {
        return false;
    }
    return setPending(index.row(), value.toString());
}

bool FieldTableModel::isCell(const QModelIndex& index) const {
    return index.isValid() && index.model() == this && !index.parent().isValid() &&
           index.row() < rows_.size() && index.column() < kColumnCount;
}

const QString& FieldTableModel::searchText(int row) const {
    // An empty text means not made yet. A made one is never empty, as each part ends in a line
    // break. The reference returned lasts until the row changes or new rows are set.
    if (searchTexts_.at(row).isEmpty()) {
        searchTexts_[row] = madeSearchText(row);
    }
    return searchTexts_.at(row);
}

QString FieldTableModel::madeSearchText(int row) const {
    const Mods::FieldRow& fieldRow = rows_.at(row);
    QString text;
    // Both the file's value and the edit are included, so a row is found by either. The line break
    // after each part keeps a one-line search from matching across two of them.
    for (const QString& part :
         {fieldRow.field->screenTitle, fieldRow.field->label, Mods::rowKey(*fieldRow.field),
          fieldRow.now, fieldRow.original.value_or(QString()),
          pending_.at(row).value_or(QString())}) {
        text += part.toLower();
        text += u'\n';
    }
    return text;
}

void FieldTableModel::rowChanged(int row) {
    // Cleared before the signal, because a filter that listens may ask for the search text at once
    // and would get the old one. The whole row is announced, as an edit changes its mark, value,
    // room left and font.
    searchTexts_[row].clear();
    emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
}
