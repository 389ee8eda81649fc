#pragma once

#include <QPixmap>

// The pictures of the start-up, welcome and about screens, drawn here so every one is our own.
namespace Artwork {

// Floodlights over a pitch at night, behind the quotation of the first start-up screen.
QPixmap quoteSplashPicture(QSize size);
// A strip of pitch with a ball and the editor's name, on the loading and welcome screens.
QPixmap banner(QSize size);
// A dark night sky over the centre circle, behind the about screen's lines.
QPixmap aboutBackground(QSize size);

}  // namespace Artwork
