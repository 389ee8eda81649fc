#pragma once

#include "widgets/field_box.h"

#include <QLineEdit>

// A single-line box for a field of n bytes. Typing or pasting beyond n characters is cut at
// n, as the field holds no more; a character outside the game's code page is refused, and a
// control byte in pasted text shows as its picture. A refusal is told in a tooltip.
class FieldLineEdit : public QLineEdit, public FieldBox {
    Q_OBJECT
public:
    FieldLineEdit(int width, QWidget* parent = nullptr);

    QWidget* widget() override { return this; }
    QString shownText() const override { return text(); }

protected:
    void setBoxText(const QString& text) override;

private:
    void tellRefusal();

    QString lastRefusal_;
    friend class FieldLineValidator;
};
