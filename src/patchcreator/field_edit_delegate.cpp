/*
 * Provides the in-place editors of the field table and holds an edit open while its text is
 * refused. createEditor picks a widget by the field's kind and stores the model's row on it;
 * refuses reads that row back to ask the model about the current text. Keys and loss of focus
 * arrive through eventFilter, a direct request through finish, and both ask refuses before the
 * text is committed. setModelData then writes the text without a check of its own.
 */
#include "patchcreator/field_edit_delegate.h"

#include "fields/wage_limit.h"
#include "patchcreator/field_table_model.h"
#include "widgets/refusal_tip.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>

namespace {

// The editor's row of the table (the model's, not the view's), for checking what it holds.
const char* const kRowProperty = "fieldRow";

// The words valueIn gives for an injury slot and injuryByte reads back; another spelling here
// would not be a valid state.
const QStringList kInjuryStates = {QStringLiteral("injured"), QStringLiteral("removed")};

QStringList wageLimits() {
    QStringList names;
    for (const WageChoice& choice : kWageChoices) {
        names.append(QString::fromLatin1(choice.name));
    }
    return names;
}

// Covers the widgets createEditor makes. Both the check and the commit read through here, so the
// text that was checked is the text that is written.
QString editorText(const QWidget* editor) {
    if (const auto* line = qobject_cast<const QLineEdit*>(editor)) {
        return line->text();
    }
    if (const auto* lines = qobject_cast<const QPlainTextEdit*>(editor)) {
        return lines->toPlainText();
    }
    if (const auto* choice = qobject_cast<const QComboBox*>(editor)) {
        return choice->currentText();
    }
    return {};
}

// Qt reports the main key and the keypad's as different codes.
bool isEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

}  // namespace

// The model is neither owned nor guarded, so it must outlive the delegate.
FieldEditDelegate::FieldEditDelegate(FieldTableModel* fields, QObject* parent)
    : QStyledItemDelegate(parent), fields_(fields) {}

QWidget* FieldEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                         const QModelIndex& index) const {
    // The row comes from the model's role, as index.row() may count the view's rows instead.
    const int row = index.data(FieldTableModel::kRowRole).toInt();
    const CatalogueField& field = *fields_->fieldRow(row).field;
    QWidget* editor = nullptr;
    switch (field.kind) {
        case FieldKind::InjurySlot:
        case FieldKind::WageLimit: {
            auto* choice = new QComboBox(parent);
            choice->addItems(field.kind == FieldKind::InjurySlot ? kInjuryStates : wageLimits());
            editor = choice;
            break;
        }
        case FieldKind::Text:
            if (field.lines() == BoxLines::Multi) {
                auto* lines = new QPlainTextEdit(parent);
                // Otherwise Tab would type a tab character into the text instead of leaving the
                // box.
                lines->setTabChangesFocus(true);
                editor = lines;
            } else {
                editor = new QLineEdit(parent);
            }
            break;
        case FieldKind::WageReference:
        case FieldKind::SavedGameName:
            // Without an editor the view opens nothing, so fields of these kinds cannot be edited
            // here.
            return nullptr;
    }
    editor->setObjectName(QStringLiteral("fieldEditor"));
    editor->setAccessibleName(tr("%1 / %2").arg(field.screenTitle, field.label));
    editor->setProperty(kRowProperty, row);
    return editor;
}

void FieldEditDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QString value = index.data(Qt::EditRole).toString();
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(value);
    } else if (auto* lines = qobject_cast<QPlainTextEdit*>(editor)) {
        lines->setPlainText(value);
    } else if (auto* choice = qobject_cast<QComboBox*>(editor)) {
        // A raw byte or value the choices do not name stays choosable, so an edit does not lose it.
        if (choice->findText(value) < 0) {
            choice->addItem(value);
        }
        // A list that is not editable can only select an item it has, so this must follow the
        // addition above: "0x41" becomes a third item after "injured" and "removed", and is then
        // selected.
        choice->setCurrentText(value);
    }
}

void FieldEditDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                     const QModelIndex& index) const {
    model->setData(index, editorText(editor), Qt::EditRole);
}

void FieldEditDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                             const QModelIndex&) const {
    QRect area = option.rect;
    // Several lines need room for more than the cell's one.
    if (qobject_cast<QPlainTextEdit*>(editor)) {
        // With a line spacing of 16, a cell 24 high gives max(96, 80) = 96, and one 15 high gives
        // max(60, 80) = 80. The box keeps the cell's top and reaches down over the rows below.
        area.setHeight(std::max(area.height() * 4, editor->fontMetrics().lineSpacing() * 5));
    }
    editor->setGeometry(area);
}

bool FieldEditDelegate::finish(QWidget* editor) {
    if (refuses(editor)) {
        return false;
    }
    // The commit must come first, while the editor still exists to be read. NoHint closes it
    // without opening a neighbouring cell.
    emit commitData(editor);
    emit closeEditor(editor, NoHint);
    return true;
}

bool FieldEditDelegate::refuses(QWidget* editor) const {
    const QVariant row = editor->property(kRowProperty);
    // A missing row would turn into 0 and test the text against the wrong field, so such a widget
    // is not refused.
    if (!row.isValid()) {
        return false;
    }
    const QString problem = fields_->editProblem(row.toInt(), editorText(editor));
    if (problem.isEmpty()) {
        return false;
    }
    showRefusalTip(editor, problem);
    return true;
}

bool FieldEditDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<QWidget*>(object);
    if (!editor) {
        return QStyledItemDelegate::eventFilter(object, event);
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (auto* lines = qobject_cast<QPlainTextEdit*>(editor); lines && isEnter(key)) {
            const CatalogueField& field =
                *fields_->fieldRow(editor->property(kRowProperty).toInt()).field;
            const bool ctrl = key->modifiers().testFlag(Qt::ControlModifier);
            // The two sides agree when this Enter is the one that makes a new line: Ctrl held
            // where the field wants Ctrl+Enter, or not held where it wants plain Enter. When they
            // differ, the key ends the edit.
            if (ctrl == (field.shows == BoxKind::LinesOnCtrlEnter)) {
                lines->insertPlainText(QStringLiteral("\n"));
                return true;
            }
            if (!refuses(editor)) {
                emit commitData(editor);
                emit closeEditor(editor, NoHint);
            }
            // The key is swallowed whether or not the edit ended, or the box would add a line
            // break of its own.
            return true;
        }
        // Only a refused text stops the key here; an accepted one goes on to the base class.
        // Escape is not tested, so an edit can be dropped whatever it holds.
        if ((tab || isEnter(key)) && refuses(editor)) {
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && refuses(editor)) {
        // The edit stays open with the text as typed, for the user to put right or drop (Escape).
        return true;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}
