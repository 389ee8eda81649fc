/*
 * Paints a push button as nothing but its centred picture, plus a focus frame while it has the
 * keyboard focus.
 */
#include "competitions/flag_button.h"

#include <QPainter>
#include <QStyleOptionFocusRect>

FlagButton::FlagButton(const QPixmap& flag, const QString& countryName, QWidget* parent)
    : QPushButton(parent), flag_(flag) {
    setToolTip(countryName);
    setAccessibleName(countryName);
    setCursor(Qt::PointingHandCursor);
    // A click leaves the focus where it was, so Enter still closes the chooser afterwards.
    setFocusPolicy(Qt::TabFocus);
}

void FlagButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Uses the size in device-independent pixels, the unit of rect(), so a pixmap with a higher
    // pixel ratio is centred too.
    const QRect flagRect(QPoint(0, 0), flag_.deviceIndependentSize().toSize());
    painter.drawPixmap(flagRect.translated(rect().center() - flagRect.center()), flag_);
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}
