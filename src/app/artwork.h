#pragma once

#include <QIcon>
#include <QPixmap>

// The editor's pictures, drawn here rather than stored, so every one is our own.
namespace Artwork {

// A football pitch seen from above, behind the main menu's buttons.
QPixmap mainMenuBackground(QSize size);
// The Patch Creator: two sheets, the second marked with the changes taken from the first.
QPixmap patchCreatorIcon(QSize size);
// The window icon: a ball on a sheet of the game's file.
QIcon applicationIcon();

}  // namespace Artwork
