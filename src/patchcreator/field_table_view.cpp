/*
 * Decides what a key press does to the table's selection: Shift and Ctrl held with a moving key
 * select up to the target row, and other events go on to QTableView.
 */
#include "patchcreator/field_table_view.h"

#include <QKeyEvent>

namespace {

bool moves(int key) {
    switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            return false;
    }
}

}  // namespace

QItemSelectionModel::SelectionFlags FieldTableView::selectionCommand(const QModelIndex& index,
                                                                     const QEvent* event) const {
    if (event && event->type() == QEvent::KeyPress &&
        selectionMode() == QAbstractItemView::ExtendedSelection) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->modifiers().testFlags(Qt::ShiftModifier | Qt::ControlModifier) &&
            moves(key->key())) {
            // SelectCurrent without Clear redraws just the range being extended, so ranges picked
            // earlier stay selected.
            return QItemSelectionModel::SelectCurrent | QItemSelectionModel::Rows;
        }
    }
    return QTableView::selectionCommand(index, event);
}
