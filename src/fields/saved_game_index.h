#pragma once

#include "gamefile/file_error.h"
#include "gamefile/file_pos.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>

// The game's saved-game index files, one per edition, in the game's folder (savedGamesFolder):
// 80-byte entries whose first 20 bytes hold a saved game's name, padded with zero bytes. The
// editor touches only the name fields of the first seven entries.

inline constexpr int kSavedGameEntries = 7;
inline constexpr int kSavedGameNameWidth = 20;
inline constexpr int kSavedGameEntryLength = 80;

// Where entry 1 to 7's name field starts.
constexpr FilePos savedGameNamePosition(int entry) {
    return FilePos(1 + kSavedGameEntryLength * (entry - 1));
}

struct SavedGameIndex {
    int edition;           // 16 or 8: the edition of the game whose saved games it names
    const char* readName;  // how the game names the file
    const char* saveName;  // the name a save gives a file that does not exist yet
    const char* boxNames[kSavedGameEntries];  // objectNames of the renamer's boxes, entry 1 to 7
    const char* label;                        // how the renamer names an entry's box
};

inline constexpr SavedGameIndex kIndex16{
    16,
    "Gamess16.idx",
    "gamess16.idx",
    {"Text1", "Text3", "Text4", "Text5", "Text6", "Text7", "Text8"},
    "16Mb game %1"};
inline constexpr SavedGameIndex kIndex8{
    8,
    "Gamess8.idx",
    "gamess8.idx",
    {"Text9", "Text10", "Text11", "Text12", "Text13", "Text14", "Text15"},
    "8Mb game %1"};
// The two files in the order the renamer shows, loads and saves them.
inline constexpr const SavedGameIndex* kSavedGameIndexes[] = {&kIndex16, &kIndex8};

// The saved game renamer's window: its objectName and caption.
inline const QString kSavedGamesWindow = QStringLiteral("SaveGame");
inline const QString kSavedGamesCaption = QStringLiteral("Saved Game File Renamer!");

// "16Mb game 3": how the renamer and the tool name entry 3's box.
QString savedGameLabel(const SavedGameIndex& index, int entry);

// The existing file in folder whose name is index's name in any letter case, or an empty
// text when there is none; a folder that cannot be listed is a failure, since an index in it
// could not be found.
FileResult<QString> findSavedGameIndex(const QDir& folder, const SavedGameIndex& index);

// The index file a save writes in folder: the one findSavedGameIndex finds, else a new one under
// the name a save gives it.
FileResult<QString> savedGameIndexToWrite(const QDir& folder, const SavedGameIndex& index);

// The 20 bytes of an entry's name field as text, one character per byte. Bytes the file does
// not have (it is short, or missing) read as zero; a missing file is not created.
FileResult<QString> ReadSavedGameName(const QDir& folder, const SavedGameIndex& index, int entry);

// The names of all seven entries, entry 1 first, as ReadSavedGameName reads each, with one
// listing of the folder and one opening of the file: for a view of every name at once.
FileResult<QStringList> ReadSavedGameNames(const QDir& folder, const SavedGameIndex& index);

// Writes the name followed by zero bytes over the entry's 20 bytes, in one opening, under the
// lock every Korvane takes on a file it writes, and syncs it. A missing file is created, but only
// in a folder that holds a game file (holdsGameFile); bytes before the field that the file did
// not have yet become zero. What is no index is refused,
// unwritten: not a regular file, a symbolic link, or far longer than an index (a hard link to
// the game file).
FileResult<> WriteSavedGameName(const QDir& folder, const SavedGameIndex& index, int entry,
                                const QString& name);
