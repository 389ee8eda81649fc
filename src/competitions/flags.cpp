#include "competitions/flags.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kWhite(0xff, 0xff, 0xff);
const QColor kRed(0xd0, 0x10, 0x20);
const QColor kBlue(0x00, 0x38, 0x9c);

// Three bands of equal size, across (vertical == false) or from left to right.
void tricolour(QPainter& painter, const QRectF& area, bool vertical, const QColor& first,
               const QColor& second, const QColor& third) {
    const QColor colours[] = {first, second, third};
    for (int band = 0; band < 3; ++band) {
        const QRectF part = vertical ? QRectF(area.left() + band * area.width() / 3, area.top(),
                                              area.width() / 3, area.height())
                                     : QRectF(area.left(), area.top() + band * area.height() / 3,
                                              area.width(), area.height() / 3);
        painter.fillRect(part.adjusted(0, 0, 0.5, 0.5), colours[band]);
    }
}

}  // namespace

namespace Flags {

void england(QPainter& painter, const QRectF& area) {
    painter.fillRect(area, kWhite);
    const qreal bar = area.height() / 5;
    painter.fillRect(QRectF(area.center().x() - bar / 2, area.top(), bar, area.height()), kRed);
    painter.fillRect(QRectF(area.left(), area.center().y() - bar / 2, area.width(), bar), kRed);
}

void scotland(QPainter& painter, const QRectF& area) {
    painter.fillRect(area, QColor(0x00, 0x5e, 0xb8));
    painter.setPen(QPen(kWhite, area.height() / 5, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(area.topLeft(), area.bottomRight());
    painter.drawLine(area.bottomLeft(), area.topRight());
}

void spain(QPainter& painter, const QRectF& area) {
    painter.fillRect(area, kRed);
    painter.fillRect(
        QRectF(area.left(), area.top() + area.height() / 4, area.width(), area.height() / 2),
        QColor(0xff, 0xc4, 0x00));
}

void portugal(QPainter& painter, const QRectF& area) {
    const qreal green = area.width() * 2 / 5;
    painter.fillRect(QRectF(area.left(), area.top(), green, area.height()),
                     QColor(0x00, 0x66, 0x00));
    painter.fillRect(QRectF(area.left() + green, area.top(), area.width() - green, area.height()),
                     kRed);
    // The armillary sphere and shield, simplified to a ring and a small shield on the border.
    const QPointF centre(area.left() + green, area.center().y());
    const qreal radius = area.height() / 4;
    painter.setPen(QPen(QColor(0xff, 0xe0, 0x00), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius, radius);
    QPainterPath shield;
    shield.addRoundedRect(
        QRectF(centre.x() - radius / 2, centre.y() - radius / 2, radius, radius * 1.1), 2, 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kWhite);
    painter.drawPath(shield);
}

void italy(QPainter& painter, const QRectF& area) {
    tricolour(painter, area, true, QColor(0x00, 0x92, 0x46), kWhite, QColor(0xce, 0x2b, 0x37));
}

void germany(QPainter& painter, const QRectF& area) {
    tricolour(painter, area, false, Qt::black, QColor(0xdd, 0x00, 0x00), QColor(0xff, 0xce, 0x00));
}

void france(QPainter& painter, const QRectF& area) {
    tricolour(painter, area, true, QColor(0x00, 0x23, 0x95), kWhite, QColor(0xed, 0x29, 0x39));
}

void holland(QPainter& painter, const QRectF& area) {
    tricolour(painter, area, false, QColor(0xae, 0x1c, 0x28), kWhite, QColor(0x21, 0x46, 0x8b));
}

void belgium(QPainter& painter, const QRectF& area) {
    tricolour(painter, area, true, Qt::black, QColor(0xfa, 0xe0, 0x42), QColor(0xed, 0x29, 0x39));
}

QPixmap flag(Drawing drawing) {
    QPixmap pixmap(kSize);
    // A new pixmap holds whatever its memory held, and the antialiased edges of the shapes
    // blend with it: start from a clear one, so the picture is the same every time.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    drawing(painter, QRectF(QPointF(0, 0), QSizeF(kSize)));
    // A thin edge keeps the white of a flag apart from the window behind it.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(0x40, 0x40, 0x40));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(QPoint(0, 0), kSize - QSize(1, 1)));
    return pixmap;
}

}  // namespace Flags
