/*
 * Paints three pictures in code, each into a new pixmap of the size asked for. Positions are
 * mostly fractions of width and height, so a scene scales with its widget, while some pen widths
 * and dots are fixed in pixels. Scenes are painted from back to front, beginning with fills that
 * cover the whole pixmap, whose contents are undefined until then. The two drawing helpers leave
 * their own pen and brush set on the painter.
 */
#include "app/startup_artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace {

const QColor kChalk(0xf4, 0xf4, 0xec);
const QColor kGrass(0x2f, 0x7a, 0x2c);
const QColor kGrassDark(0x1d, 0x52, 0x1b);

// The five patch corners lie 72 degrees apart, beginning at -90, which is straight up because y
// grows downwards. The outline is an eighth of the radius but at least 1 pixel wide: a radius of 4
// would give 0.5 and gets 1.
void drawBall(QPainter& painter, QPointF centre, qreal radius) {
    painter.setPen(QPen(Qt::black, std::max(1.0, radius / 8)));
    painter.setBrush(Qt::white);
    painter.drawEllipse(centre, radius, radius);
    QPolygonF patch;
    for (int corner = 0; corner < 5; ++corner) {
        const qreal angle = (corner * 72 - 90) * M_PI / 180;
        const QPointF direction(std::cos(angle), std::sin(angle));
        patch << centre + direction * radius * 0.42;
        painter.drawLine(centre + direction * radius * 0.42, centre + direction * radius * 0.75);
    }
    painter.setBrush(Qt::black);
    painter.drawPolygon(patch);
}

// A floodlight tower whose lamps hang at top, with its beam falling towards target.
void drawFloodlight(QPainter& painter, QPointF top, qreal height, QPointF target) {
    const qreal lampWidth = height * 0.22;
    // The beam widens from the lamp box to 1.2 times the tower's height at target, while its alpha
    // falls from 90 to 0, so it shows no hard far edge. It comes first so that mast and lamps
    // cover it.
    QLinearGradient beam(top, target);
    beam.setColorAt(0, QColor(255, 250, 220, 90));
    beam.setColorAt(1, QColor(255, 250, 220, 0));
    QPolygonF beamShape;
    beamShape << top + QPointF(-lampWidth / 2, 0) << top + QPointF(lampWidth / 2, 0)
              << target + QPointF(height * 0.6, 0) << target - QPointF(height * 0.6, 0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(beam);
    painter.drawPolygon(beamShape);

    painter.setPen(QPen(QColor(0x1a, 0x05, 0x06), std::max(1.5, height / 40)));
    painter.drawLine(top, top + QPointF(0, height));
    const QRectF lamps(top.x() - lampWidth / 2, top.y() - lampWidth * 0.3, lampWidth,
                       lampWidth * 0.6);
    painter.setBrush(QColor(0x1a, 0x05, 0x06));
    painter.drawRect(lamps);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xff, 0xf6, 0xc8));
    const qreal bulb = lamps.width() / 8;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            painter.drawEllipse(QPointF(lamps.left() + bulb * (2 + column * 2.5),
                                        lamps.top() + lamps.height() * (0.3 + row * 0.4)),
                                bulb * 0.8, bulb * 0.8);
        }
    }
}

}  // namespace

namespace Artwork {

QPixmap quoteSplashPicture(QSize size) {
    QPixmap pixmap(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();

    QRadialGradient sky(QPointF(w / 2, h * 0.45), w * 0.7);
    sky.setColorAt(0, QColor(0x7a, 0x0e, 0x14));
    sky.setColorAt(1, QColor(0x2a, 0x03, 0x06));
    painter.fillRect(pixmap.rect(), sky);

    // The start-up screen shows the picture's top left only, so the scene ends at about
    // seven eighths of its height. The stand behind the pitch: a scatter of faint faces.
    const qreal sceneBottom = h * 0.87;
    const qreal standTop = h * 0.665;
    const qreal pitchTop = h * 0.7;
    painter.fillRect(QRectF(0, standTop, w, pitchTop - standTop), QColor(0x1a, 0x05, 0x06));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x8a, 0x3a, 0x30));
    // The fixed start value gives the same scatter on every call. The unsigned product wraps at 32
    // bits, and the shift drops the low bits, which repeat soonest in such a generator. The first
    // step yields 3961776006, shifted 15475687, whose last three digits put the face at 0.687 of
    // the width.
    quint32 seed = 97;
    for (int face = 0; face < 140; ++face) {
        seed = seed * 1103515245u + 12345u;
        const qreal x = (seed >> 8) % 1000 / 1000.0 * w;
        seed = seed * 1103515245u + 12345u;
        // The inset of 2 pixels keeps dots of radius 0.9 inside the stand. The stand is 0.035 of h
        // high and must exceed 4 pixels for this, so h has to be above about 114.
        const qreal y = standTop + 2 + (seed >> 8) % 1000 / 1000.0 * (pitchTop - standTop - 4);
        painter.drawEllipse(QPointF(x, y), 0.9, 0.9);
    }

    // The pitch, seen from the stand: it widens towards the viewer.
    QPolygonF pitch;
    pitch << QPointF(w * 0.12, pitchTop) << QPointF(w * 0.88, pitchTop) << QPointF(w * 1.1, h)
          << QPointF(-w * 0.1, h);
    QLinearGradient grass(0, pitchTop, 0, h);
    grass.setColorAt(0, kGrassDark);
    grass.setColorAt(1, kGrass);
    painter.setBrush(grass);
    painter.drawPolygon(pitch);
    painter.setPen(QPen(kChalk, 1.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(pitch);
    const qreal halfway = pitchTop + (sceneBottom - pitchTop) * 0.5;
    // At the halfway line, 0.785 of h, the pitch's sides are at about 0.058 and 0.942 of w. The
    // line is drawn from 0.02 to 0.98 and relies on this clip to end at them. The clip must be off
    // again before the floodlights, which rise above the pitch.
    painter.setClipRegion(QRegion(pitch.toPolygon()));
    painter.drawLine(QPointF(w * 0.02, halfway), QPointF(w * 0.98, halfway));
    painter.drawEllipse(QPointF(w * 0.465, halfway), w * 0.08, (sceneBottom - pitchTop) * 0.3);
    painter.setClipping(false);

    drawFloodlight(painter, QPointF(w * 0.07, h * 0.08), standTop - h * 0.08,
                   QPointF(w * 0.35, halfway));
    drawFloodlight(painter, QPointF(w * 0.86, h * 0.08), standTop - h * 0.08,
                   QPointF(w * 0.6, halfway));
    // The centre comes to about 0.832 of h and the radius is 0.022, so the ball ends near 0.854,
    // above the scene's end at 0.87.
    drawBall(painter, QPointF(w * 0.56, halfway + (sceneBottom - halfway) * 0.55), h * 0.022);
    return pixmap;
}

QPixmap banner(QSize size) {
    QPixmap pixmap(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();

    const int stripes = 12;
    for (int i = 0; i < stripes; ++i) {
        // One pixel more than its share, so fractional widths leave no gap; the next stripe covers
        // the excess.
        painter.fillRect(QRectF(i * w / stripes, 0, w / stripes + 1, h),
                         i % 2 ? kGrassDark : kGrass);
    }
    // Past 0.95 the last colour continues, so the right end is solid black. What is painted after
    // this fill is not darkened by it.
    QLinearGradient fade(0, 0, w, 0);
    fade.setColorAt(0, QColor(0, 0, 0, 0));
    fade.setColorAt(0.6, QColor(0, 0, 0, 110));
    fade.setColorAt(0.95, QColor(0, 0, 0, 255));
    painter.fillRect(pixmap.rect(), fade);

    // Touchlines and a goal line; the far end fades into the dark, open.
    painter.setPen(QPen(kChalk, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(
        QPolygonF{QPointF(w, 2), QPointF(2, 2), QPointF(2, h - 2), QPointF(w, h - 2)});
    painter.drawEllipse(QPointF(w * 0.74, h / 2), h * 0.36, h * 0.36);
    painter.drawLine(QPointF(w * 0.74, 2), QPointF(w * 0.74, h - 2));

    drawBall(painter, QPointF(h * 0.6, h / 2), h * 0.32);

    QFont name(QStringLiteral("Liberation Sans"));
    name.setPixelSize(qRound(h * 0.45));
    name.setBold(true);
    name.setLetterSpacing(QFont::AbsoluteSpacing, h * 0.08);
    painter.setFont(name);
    painter.setPen(Qt::white);
    // The ball's radius ends at 0.92 of h, so text starting at 1.15 clears it. The name stands on
    // the bottom of its area and the smaller line hangs from the top of its own, both at 0.68 of
    // h.
    const QRectF nameArea(h * 1.15, 0, w * 0.6, h * 0.68);
    // Written out here, not taken from ProductInfo, so a new name has to be entered here too.
    painter.drawText(nameArea, Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("KORVANE"));
    QFont line(QStringLiteral("Liberation Sans"));
    line.setPixelSize(qRound(h * 0.22));
    painter.setFont(line);
    painter.setPen(QColor(0xd8, 0xf0, 0xd0));
    painter.drawText(QRectF(h * 1.15, h * 0.68, w * 0.6, h * 0.3), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("game file editor for Touchline Chief 97/98"));
    return pixmap;
}

QPixmap aboutBackground(QSize size) {
    QPixmap pixmap(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();

    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(0x14, 0x2c, 0x4c));
    sky.setColorAt(1, QColor(0x04, 0x0c, 0x18));
    painter.fillRect(pixmap.rect(), sky);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 70));
    quint32 seed = 1998;
    for (int star = 0; star < 40; ++star) {
        seed = seed * 1103515245u + 12345u;
        const qreal x = (seed >> 8) % 1000 / 1000.0 * w;
        seed = seed * 1103515245u + 12345u;
        const qreal y = (seed >> 8) % 1000 / 1000.0 * h;
        painter.drawEllipse(QPointF(x, y), 0.7, 0.7);
    }

    painter.setPen(QPen(QColor(0xf4, 0xf4, 0xec, 45), 2));
    painter.setBrush(Qt::NoBrush);
    // The centre lies below the bottom edge, so only the upper arc shows, its top at 0.72 of h.
    painter.drawEllipse(QPointF(w / 2, h * 1.02), w * 0.42, h * 0.3);
    painter.drawLine(QPointF(0, h * 1.02), QPointF(w, h * 1.02));
    return pixmap;
}

}  // namespace Artwork
