/*
 * Gives a picture label two ways to send activated(), a double-click and Enter, and draws a focus
 * frame on top of the picture while Enter would work.
 */
#include "app/packaged_object_icon.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

PackagedObjectIcon::PackagedObjectIcon(QWidget* parent) : QLabel(parent) {
    // StrongFocus accepts a click as well as Tab, so Enter works after a single click.
    setFocusPolicy(Qt::StrongFocus);
    setAlignment(Qt::AlignCenter);
}

void PackagedObjectIcon::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    emit activated();
}

void PackagedObjectIcon::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        emit activated();
        return;
    }
    QLabel::keyPressEvent(event);
}

void PackagedObjectIcon::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(this);
        QStyleOptionFocusRect option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}
