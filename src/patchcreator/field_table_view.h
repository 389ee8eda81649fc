#pragma once

#include <QTableView>

// The Fields part's table. Shift with Ctrl and a key that moves (Ctrl+Shift+End, Ctrl+Shift+Home)
// extends the selection to the row it moves to, as lists on the desktop do; Qt's own view only
// moves the current row there and leaves the selection as it was.
class FieldTableView : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
};
