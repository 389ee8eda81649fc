/*
 * Paints small football pictures in code, each from a style that gives the light, the view, the
 * two kits and a variant number. scene() works from back to front on one painter: sky, stand,
 * pitch, the markings of the chosen view, players, ball and frame. Later layers cover earlier
 * ones, so the order of the calls matters. The helpers leave their pen and brush set on the shared
 * painter, so each step has to set what it needs.
 */
#include "competitions/football_scenes.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>

#include <cmath>

namespace FootballScenes {
namespace {

// Sky, stand, pitch and player size are all measured from this line, but heights such as the
// stand's top at 26 or the centre spot at 108 are fixed numbers and would not move with it.
constexpr qreal kHorizon = 58;  // where the pitch meets the stand

void drawSky(QPainter& painter, const QRectF& area, Light light) {
    // The gradient runs in picture coordinates from the top edge to the horizon, the same span
    // that is filled below, so its second colour is reached just where the sky ends.
    QLinearGradient sky(0, 0, 0, kHorizon);
    switch (light) {
        case Light::Day:
            sky.setColorAt(0, QColor(0x5a, 0x9c, 0xe6));
            sky.setColorAt(1, QColor(0xc4, 0xe0, 0xfa));
            break;
        case Light::Dusk:
            sky.setColorAt(0, QColor(0x3a, 0x3a, 0x78));
            sky.setColorAt(1, QColor(0xf0, 0x90, 0x50));
            break;
        case Light::Night:
            sky.setColorAt(0, QColor(0x05, 0x08, 0x20));
            sky.setColorAt(1, QColor(0x20, 0x28, 0x50));
            break;
    }
    painter.fillRect(QRectF(area.left(), 0, area.width(), kHorizon), sky);
}

// Takes the generator by reference, as every dot uses up numbers from it. Light changes only the
// finished colour, so day and night draw the same dots for the same seed.
void drawStand(QPainter& painter, const QRectF& area, Light light, QRandomGenerator& random) {
    const QRectF stand(area.left(), 26, area.width(), kHorizon - 26);
    painter.fillRect(stand, QColor(0x38, 0x38, 0x40));
    painter.fillRect(QRectF(stand.left(), stand.top() - 4, stand.width(), 4),
                     QColor(0x70, 0x70, 0x78));
    // The crowd: dots of many colours, darker at night.
    for (int i = 0; i < 420; ++i) {
        // The dots start at heights from 28 to just under 54, as the stand is 32 high. The boards,
        // painted afterwards from 53 to 58, cover the lowest of them.
        const QPointF at(stand.left() + random.bounded(stand.width()),
                         stand.top() + 2 + random.bounded(stand.height() - 6));
        QColor colour = QColor::fromHsv(random.bounded(360), 90 + random.bounded(120),
                                        150 + random.bounded(100));
        if (light == Light::Night) {
            colour = colour.darker(160);
        }
        painter.fillRect(QRectF(at, QSizeF(1.5, 1.5)), colour);
    }
    // The advertising boards along the touchline.
    const QColor boards[] = {QColor(0xe0, 0xe0, 0x20), QColor(0x20, 0x60, 0xd0),
                             QColor(0xe0, 0x30, 0x30), QColor(0xf0, 0xf0, 0xf0)};
    const qreal board = area.width() / 8;
    for (int i = 0; i < 8; ++i) {
        // Eight boards go through the four colours twice. They are placed from x = 0, so the area
        // has to start at the left edge, as it does in scene().
        painter.fillRect(QRectF(i * board, kHorizon - 5, board, 5), boards[i % 4]);
    }
    if (light == Light::Night) {
        for (qreal x : {area.width() * 0.12, area.width() * 0.88}) {
            painter.fillRect(QRectF(x - 1, 4, 2, 24), QColor(0x90, 0x90, 0x90));
            painter.setPen(Qt::NoPen);
            // The gradient and the circle share the radius 14, and the colour is fully transparent
            // there, so the glow fades out without a visible rim.
            QRadialGradient glow(QPointF(x, 5), 14);
            glow.setColorAt(0, QColor(0xff, 0xff, 0xe0, 0xf0));
            glow.setColorAt(1, QColor(0xff, 0xff, 0xe0, 0));
            painter.setBrush(glow);
            painter.drawEllipse(QPointF(x, 5), 14, 14);
        }
    }
}

void drawPitch(QPainter& painter, const QRectF& area, Light light) {
    const QColor light1 =
        light == Light::Night ? QColor(0x2c, 0x7a, 0x30) : QColor(0x4c, 0xa0, 0x44);
    const QColor dark1 =
        light == Light::Night ? QColor(0x24, 0x68, 0x28) : QColor(0x3e, 0x8c, 0x38);
    // Stripes that widen towards the viewer, for depth.
    qreal top = kHorizon;
    qreal depth = 6;
    for (int stripe = 0; top < area.bottom(); ++stripe) {
        // The extra half pixel closes the seam between stripes, since their edges fall between
        // pixels. The next stripe paints over it.
        painter.fillRect(QRectF(area.left(), top, area.width(), depth + 0.5),
                         stripe % 2 ? dark1 : light1);
        top += depth;
        // Each stripe is 1.35 times as deep as the one before: 6, 8.1, then about 10.9, so they
        // start at 58, 64, 72.1 and about 83. The growth also lets the loop reach the bottom in
        // few steps.
        depth *= 1.35;
    }
}

QPen chalk(qreal width) {
    return QPen(QColor(0xf0, 0xf0, 0xe8), width, Qt::SolidLine, Qt::RoundCap);
}

void drawGoal(QPainter& painter, const QRectF& area) {
    const qreal mid = area.center().x();
    // The six-yard box, seen from the penalty spot.
    painter.setPen(chalk(1.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(QPointF(0, kHorizon + 6), QPointF(area.width(), kHorizon + 6));
    painter.drawPolyline(
        QPolygonF({QPointF(mid - 60, kHorizon + 6), QPointF(mid - 75, kHorizon + 22),
                   QPointF(mid + 75, kHorizon + 22), QPointF(mid + 60, kHorizon + 6)}));
    // The frame spans heights 36 to 64, so the posts stand on the goal line drawn at kHorizon + 6.
    const QRectF goal(mid - 42, kHorizon - 22, 84, 28);
    painter.setPen(QPen(QColor(0xd8, 0xd8, 0xd8, 0xa0), 0.6));
    // With "<=" the last thread falls on the far edge: 84 / 4 gives 22 upright threads and 28 / 4
    // gives 8 level ones. The thicker frame is drawn afterwards and covers their ends.
    for (int line = 0; line * 4 <= goal.width(); ++line) {
        const qreal x = goal.left() + line * 4;
        painter.drawLine(QPointF(x, goal.top()), QPointF(x, goal.bottom()));
    }
    for (int line = 0; line * 4 <= goal.height(); ++line) {
        const qreal y = goal.top() + line * 4;
        painter.drawLine(QPointF(goal.left(), y), QPointF(goal.right(), y));
    }
    painter.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::SquareCap));
    painter.drawPolyline(
        QPolygonF({goal.bottomLeft(), goal.topLeft(), goal.topRight(), goal.bottomRight()}));
}

void drawCentreCircle(QPainter& painter, const QRectF& area) {
    painter.setPen(chalk(1.4));
    painter.setBrush(Qt::NoBrush);
    const QPointF spot(area.center().x(), 108);
    painter.drawLine(QPointF(spot.x() - 20, kHorizon), QPointF(spot.x() + 30, area.bottom()));
    // An ellipse 124 wide and 44 high stands for the circle as seen at a low angle.
    painter.drawEllipse(QRectF(spot.x() - 62, spot.y() - 22, 124, 44));
    painter.setBrush(QColor(0xf0, 0xf0, 0xe8));
    painter.drawEllipse(spot + QPointF(5, 0), 2, 1.4);
}

void drawCorner(QPainter& painter, const QRectF& area) {
    painter.setPen(chalk(1.4));
    painter.setBrush(Qt::NoBrush);
    const QPointF corner(22, 120);
    painter.drawLine(corner, QPointF(area.right(), kHorizon + 8));
    painter.drawLine(corner, QPointF(0, area.bottom()));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so this
    // arc runs from -60 to 90 degrees.
    painter.drawArc(QRectF(corner.x() - 18, corner.y() - 10, 36, 20), -60 * 16, 150 * 16);
    painter.setPen(QPen(QColor(0xe0, 0xe0, 0xe0), 1.5));
    painter.drawLine(corner, corner - QPointF(0, 34));
    // Subtracting a negative x moves to the right, so the flag's tip lies 14 pixels to the right
    // of the pole.
    QPolygonF flag({corner - QPointF(0, 34), corner - QPointF(-14, 29), corner - QPointF(0, 24)});
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xff, 0xd0, 0x00));
    painter.drawPolygon(flag);
}

// A player seen from the stand: size grows with how near to the viewer the feet are.
void drawPlayer(QPainter& painter, QPointF feet, const Kit& kit, bool leftLegForward) {
    // Feet at 96 give a scale of about 0.87 and feet at 132 about 1.27. The feet must be on the
    // pitch, as a point far enough above the horizon would make the scale negative.
    const qreal scale = 0.45 + (feet.y() - kHorizon) / 90;
    const qreal height = 34 * scale;
    const qreal width = 10 * scale;
    painter.setPen(Qt::NoPen);
    // Shadow.
    painter.setBrush(QColor(0, 0, 0, 60));
    painter.drawEllipse(QRectF(feet.x() - width * 0.7, feet.y() - 1.5, width * 1.4, 3));
    // Legs.
    painter.setPen(QPen(QColor(0xe8, 0xc0, 0x98), width * 0.28, Qt::SolidLine, Qt::RoundCap));
    const QPointF hip(feet.x(), feet.y() - height * 0.45);
    // A negative stride swaps the feet but not the hips, so the legs cross in that pose.
    const qreal stride = leftLegForward ? width * 0.45 : -width * 0.45;
    painter.drawLine(hip + QPointF(-width * 0.18, 0), QPointF(feet.x() - stride, feet.y()));
    painter.drawLine(hip + QPointF(width * 0.18, 0), QPointF(feet.x() + stride, feet.y()));
    painter.setPen(Qt::NoPen);
    // Shorts and shirt.
    painter.setBrush(kit.shorts);
    painter.drawRect(QRectF(hip.x() - width / 2, hip.y() - height * 0.12, width, height * 0.14));
    painter.setBrush(kit.shirt);
    painter.drawRoundedRect(
        QRectF(hip.x() - width / 2, hip.y() - height * 0.42, width, height * 0.31), width * 0.2,
        width * 0.2);
    // Head.
    painter.setBrush(QColor(0xe8, 0xc0, 0x98));
    painter.drawEllipse(QPointF(hip.x(), hip.y() - height * 0.5), width * 0.3, width * 0.3);
}

// The centre is given, not the point on the ground, and the size is fixed, unlike that of the
// players.
void drawBall(QPainter& painter, QPointF centre) {
    painter.setPen(QPen(QColor(0x20, 0x20, 0x20), 0.6));
    painter.setBrush(Qt::white);
    painter.drawEllipse(centre, 2.6, 2.6);
    painter.setBrush(QColor(0x20, 0x20, 0x20));
    painter.drawEllipse(centre, 0.9, 0.9);
}

}  // namespace

QPixmap scene(const Style& style) {
    QPixmap pixmap(kSize);
    // A new pixmap holds whatever its memory held, and the antialiased edges of the shapes
    // blend with it: start from a clear one, so the picture is the same every time.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(QPointF(0, 0), QSizeF(kSize));
    // A fixed seed: the same crowd every time the screen opens.
    QRandomGenerator random(0x5C3E + static_cast<quint32>(style.variant));

    // The background must come first: the goal and the players reach above the horizon and would
    // be hidden by a stand painted later.
    drawSky(painter, area, style.light);
    drawStand(painter, area, style.light, random);
    drawPitch(painter, area, style.light);
    switch (style.view) {
        case View::Goal:
            drawGoal(painter, area);
            break;
        case View::CentreCircle:
            drawCentreCircle(painter, area);
            break;
        case View::Corner:
            drawCorner(painter, area);
            break;
    }

    // Four players, two of each side, placed a little differently for every variant.
    const int shift = style.variant * 7 % 30;
    const int halfShift = shift / 2;
    // Variant 5 gives 35 % 30 = 5 and a half shift of 2, so the feet stand at x = 53, 145, 98 and
    // 123.
    const QPointF feet[] = {QPointF(48 + shift, 96), QPointF(150 - shift, 88),
                            QPointF(96 + halfShift, 132), QPointF(128 - shift, 116)};
    for (int i = 0; i < 4; ++i) {
        // Even indexes wear the home kit and odd ones the away kit. The pose alternates too, and
        // an odd shift turns all four around.
        drawPlayer(painter, feet[i], i % 2 ? style.away : style.home, (i + shift) % 2);
    }
    drawBall(painter, feet[2] + QPointF(10, -1));

    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(0x20, 0x20, 0x20));
    // Without this the rectangle would be filled with the ball's dark brush and hide the whole
    // picture.
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel beyond the rectangle's size, so the size is reduced by
    // one to keep the right and bottom edges inside.
    painter.drawRect(QRect(QPoint(0, 0), kSize - QSize(1, 1)));
    return pixmap;
}

}  // namespace FootballScenes
