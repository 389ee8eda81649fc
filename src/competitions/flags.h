#pragma once

#include <QPixmap>

class QPainter;
class QRectF;

// The national flags of the league chooser, drawn here at 53 by 32 pixels.
namespace Flags {

inline constexpr QSize kSize(53, 32);

// Draws one country's flag over the whole of area.
using Drawing = void (*)(QPainter& painter, const QRectF& area);

void england(QPainter& painter, const QRectF& area);
void italy(QPainter& painter, const QRectF& area);
void spain(QPainter& painter, const QRectF& area);
void germany(QPainter& painter, const QRectF& area);
void france(QPainter& painter, const QRectF& area);
void scotland(QPainter& painter, const QRectF& area);
void holland(QPainter& painter, const QRectF& area);
void portugal(QPainter& painter, const QRectF& area);
void belgium(QPainter& painter, const QRectF& area);

// The flag that drawing draws, at kSize, with the edge every flag of the chooser has.
QPixmap flag(Drawing drawing);

}  // namespace Flags
