#pragma once

#include "widgets/field_box.h"

#include <QPlainTextEdit>

// A multi-line box for a field of n bytes. A line break is CR LF in the file and counts two
// against n. Typing past n is refused, pasting past n takes what fits, and a character
// outside the game's code page is refused; a refusal is told in a tooltip. Tab moves the
// focus, as in every other box.
class FieldTextEdit : public QPlainTextEdit, public FieldBox {
    Q_OBJECT
public:
    // Which key starts a new line; the other Enter keys go on to the window, so that a screen
    // whose default button answers Enter gets it.
    enum class NewLineKey { Enter, CtrlEnter };

    FieldTextEdit(int width, NewLineKey newLineKey, QWidget* parent = nullptr);

    QWidget* widget() override { return this; }
    QString shownText() const override;

protected:
    void setBoxText(const QString& text) override;

    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // The bytes left for an insertion that replaces the current selection.
    int roomForInsertion() const;
    // Inserts text if all of it is accepted, cut to the room left when cutToFit, else only
    // if it fits whole. Returns whether anything was refused.
    bool insertChecked(const QString& text, bool cutToFit);

    NewLineKey newLineKey_;
};
