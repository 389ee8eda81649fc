#include "widgets/field_line_edit.h"

#include "widgets/refusal_tip.h"

#include <QValidator>

// Sees every change a user makes (typing, pasting, dropping, input methods) as the whole new
// text, which is where a refused character can be caught whatever way it came in.
class FieldLineValidator : public QValidator {
public:
    explicit FieldLineValidator(FieldLineEdit* box) : QValidator(box), box_(box) {}

    State validate(QString& input, int& /*position*/) const override {
        input = BoxText::fromField(input, BoxLines::Single);
        box_->lastRefusal_ = box_->refusal(input);
        if (!box_->lastRefusal_.isEmpty()) {
            return Invalid;
        }
        if (BoxText::byteLength(input, BoxLines::Single) > box_->fieldWidth()) {
            box_->lastRefusal_ = box_->tooLongMessage();
            return Invalid;
        }
        return Acceptable;
    }

private:
    FieldLineEdit* box_;
};

FieldLineEdit::FieldLineEdit(int width, QWidget* parent)
    : QLineEdit(parent), FieldBox(width, BoxLines::Single) {
    setMaxLength(width);
    setValidator(new FieldLineValidator(this));
    connect(this, &QLineEdit::inputRejected, this, &FieldLineEdit::tellRefusal);
}

void FieldLineEdit::setBoxText(const QString& text) {
    setText(text);
    setCursorPosition(0);
}

void FieldLineEdit::tellRefusal() {
    showRefusalTip(this, lastRefusal_.isEmpty() ? tooLongMessage() : lastRefusal_);
    lastRefusal_.clear();
}
