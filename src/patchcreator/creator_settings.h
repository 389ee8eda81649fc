#pragma once

#include <QSize>
#include <QString>

// What the Patch Creator keeps for the user from one run to the next, in korvane.conf in the
// program's folder of the user's config folder (XDG_CONFIG_HOME, else ~/.config): the last
// folder of each kind of file dialog, the last changed file that Make compared, the author of
// mods and the window's size. The fixed-size screens keep nothing.
namespace CreatorSettings {

// The kinds of file dialogs, each with a folder of its own.
enum class Folder { GameFiles, PatchesAndMods, Saved };

// The folder last used for the kind; empty when none has been.
QString folder(Folder kind);
// Keeps the folder that holds path.
void keepFolderOf(Folder kind, const QString& path);
// Where a save dialog starts: the last folder of saves, with the file name suggested.
QString suggestedSave(const QString& fileName);
// A file name made of text (a mod's name): what a file name cannot hold is replaced.
QString fileNameOf(const QString& text);

QString changedFile();
void setChangedFile(const QString& path);

QString author();
void setAuthor(const QString& author);

// Invalid when none is kept.
QSize windowSize();
void setWindowSize(QSize size);

}  // namespace CreatorSettings
