/*
 * Paints the application's pictures in code. Each public function draws on new pixmaps and hands
 * the result back, and no picture is kept between calls. Shapes are mostly fractions of the width
 * and height, so they scale with the size asked for. The window icon differs: it is rendered from
 * an SVG resource at a fixed set of sizes. Pixmaps need a QGuiApplication, so one must exist
 * before these functions are called.
 */
#include "app/artwork.h"

#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

namespace {

const QColor kGrassLight(0x3f, 0x8f, 0x3a);
const QColor kGrassDark(0x36, 0x7d, 0x32);
const QColor kChalk(0xf4, 0xf4, 0xec);

// The top right corner is cut at 45 degrees by 30% of the width: a sheet 50 wide loses 15 along
// the top and 15 down the side.
void drawSheet(QPainter& painter, QRectF sheet, const QColor& paper) {
    const qreal fold = sheet.width() * 0.3;
    QPainterPath outline;
    outline.moveTo(sheet.topLeft());
    outline.lineTo(sheet.right() - fold, sheet.top());
    outline.lineTo(sheet.right(), sheet.top() + fold);
    outline.lineTo(sheet.bottomRight());
    outline.lineTo(sheet.bottomLeft());
    outline.closeSubpath();
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
    painter.setBrush(paper);
    painter.drawPath(outline);
}

}  // namespace

namespace Artwork {

QPixmap mainMenuBackground(QSize size) {
    // A new pixmap's content is undefined; the stripes cover all of it, so it needs no fill first.
    QPixmap pixmap(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const int stripes = 10;
    const qreal stripe = qreal(size.width()) / stripes;
    for (int i = 0; i < stripes; ++i) {
        // Stripe widths can be fractional, so each runs one unit into the next to leave no seam.
        // At width 205 the first ends at 21.5 and the second starts at 20.5, painting over the
        // excess.
        painter.fillRect(QRectF(i * stripe, 0, stripe + 1, size.height()),
                         i % 2 ? kGrassDark : kGrassLight);
    }
    const QRectF pitch = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(8, 8, -8, -8);
    painter.setPen(QPen(kChalk, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(pitch);
    painter.drawLine(QPointF(pitch.center().x(), pitch.top()),
                     QPointF(pitch.center().x(), pitch.bottom()));
    const qreal circle = pitch.height() / 5;
    painter.drawEllipse(pitch.center(), circle, circle);
    const qreal boxDepth = pitch.width() / 7;
    const qreal boxHeight = pitch.height() / 2;
    painter.drawRect(QRectF(pitch.left(), pitch.center().y() - boxHeight / 2, boxDepth, boxHeight));
    painter.drawRect(
        QRectF(pitch.right() - boxDepth, pitch.center().y() - boxHeight / 2, boxDepth, boxHeight));
    return pixmap;
}

QPixmap patchCreatorIcon(QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();
    drawSheet(painter, QRectF(w * 0.08, h * 0.06, w * 0.5, h * 0.66), QColor(0xe8, 0xe8, 0xe8));
    // Drawn second, so it covers the first sheet where they overlap, from 40% to 58% across.
    drawSheet(painter, QRectF(w * 0.4, h * 0.28, w * 0.5, h * 0.66), Qt::white);
    // The lower limit keeps the lines visible on small icons: at width 16, w / 20 is only 0.8, so
    // 1 is used.
    painter.setPen(QPen(QColor(0x1a, 0x5f, 0xb4), std::max(1.0, w / 20)));
    for (int line = 0; line < 3; ++line) {
        const qreal y = h * (0.52 + line * 0.12);
        painter.drawLine(QPointF(w * 0.48, y), QPointF(w * (line == 1 ? 0.72 : 0.82), y));
    }
    painter.setPen(QPen(QColor(0xd0, 0x00, 0x00), std::max(1.5, w / 14)));
    painter.drawLine(QPointF(w * 0.2, h * 0.82), QPointF(w * 0.36, h * 0.82));
    painter.drawLine(QPointF(w * 0.28, h * 0.74), QPointF(w * 0.28, h * 0.9));
    return pixmap;
}

QIcon applicationIcon() {
    QSvgRenderer drawing(QStringLiteral(":/icons/korvane.svg"));
    QIcon icon;
    for (int side : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        drawing.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace Artwork
