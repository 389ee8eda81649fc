#pragma once

#include <QStyledItemDelegate>

class FieldTableModel;

// Edits a value of the Fields part's table as the field's screen would: a line for a text of one
// line, several lines for a multi-line text (a new line on Enter or on Ctrl+Enter, as its screen
// takes it, the other Enter ending the edit), a choice for an injury slot or the wage limit. A
// text the field cannot take (too long, a character the game's code page cannot write) is
// refused with the reason beside the box, and stays in the box as typed.
class FieldEditDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    FieldEditDelegate(FieldTableModel* fields, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    // Takes an open editor's text into the table and closes it, as leaving it does. False, the
    // editor kept open with the reason beside it, where the field cannot take the text.
    bool finish(QWidget* editor);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    // Shows why the editor's text cannot be taken, if it cannot; whether it was refused.
    bool refuses(QWidget* editor) const;

    FieldTableModel* fields_;
};
