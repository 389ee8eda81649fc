/*
 * Converts between a field's text and what its box shows, and words the messages for text the box
 * refuses.
 */
#include "widgets/field_box.h"

#include <QCoreApplication>

void FieldBox::setFieldText(const QString& fieldText) {
    // Cutting comes first because the width counts field bytes: a line break is two there, CR LF,
    // but one character once shown.
    setBoxText(BoxText::fromField(BoxText::cutToBox(fieldText, width_), lines_));
}

QString FieldBox::fieldText() const {
    return BoxText::toField(shownText(), lines_);
}

QString FieldBox::refusal(const QString& text) const {
    for (QChar character : text) {
        if (!BoxText::accepts(character, lines_)) {
            return QCoreApplication::translate("FieldBox",
                                               "\"%1\" cannot be stored in the game file.")
                .arg(character);
        }
    }
    // Empty means that every character is accepted.
    return QString();
}

QString FieldBox::tooLongMessage() const {
    if (width_ == 1) {
        return QCoreApplication::translate("FieldBox", "This field holds one character.");
    }
    return QCoreApplication::translate("FieldBox", "This field holds at most %1 characters.")
        .arg(width_);
}
