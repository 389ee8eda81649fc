/*
 * Paints paths by hand so that only the drawn string is shortened. The elision is worked out at
 * each paint from the width at that moment, so it follows a resize.
 */
#include "widgets/path_display.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

PathLabel::PathLabel(QWidget* parent) : QLabel(parent) {}

// The tooltip gives the whole path when the label has to elide it.
void PathLabel::setPath(const QString& path) {
    setText(path);
    setToolTip(path);
}

void PathLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QRect area = contentsRect();
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop,
                     fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width()));
}

PathBox::PathBox(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    setEnabled(false);
    setFocusPolicy(Qt::NoFocus);
}

void PathBox::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    // The style draws the frame and background only; QLineEdit's own paintEvent is not called, as
    // it would draw the unshortened text as well.
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    const QRect area =
        style()->subElementRect(QStyle::SE_LineEditContents, &option, this).adjusted(2, 0, -2, 0);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width()));
}
