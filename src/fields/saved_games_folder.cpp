/*
 * Chooses the folder whose saved-game indexes are used, and tells whether a folder holds the game
 * by the length of its files. The choice rests on findSavedGameIndex, and a folder that cannot be
 * listed ends either function with an error.
 */
#include "fields/saved_games_folder.h"

#include "fields/saved_game_index.h"
#include "gamefile/edition.h"
#include "gamefile/system_path.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("SavedGamesFolder", text);
}

}  // namespace

FileResult<bool> holdsGameFile(const QDir& folder) {
    DIR* listing = ::opendir(SystemPath::encode(folder.path()).constData());
    if (!listing) {
        return FileError{folder.path(), tr("the folder cannot be listed, so whether it holds "
                                           "the game cannot be told: %1")
                                            .arg(systemReason(errno))};
    }
    bool found = false;
    // A file's name plays no part. With flags 0 fstatat follows symbolic links, so a link to a
    // game file counts too, and an entry that cannot be examined is passed over.
    while (const dirent* entry = ::readdir(listing)) {
        struct stat status {};
        if (::fstatat(::dirfd(listing), entry->d_name, &status, 0) == 0 &&
            S_ISREG(status.st_mode) && editionOfLength(status.st_size) != Edition::Other) {
            found = true;
            break;
        }
    }
    ::closedir(listing);
    return found;
}

FileResult<QDir> savedGamesFolder(const QDir& working, const QString& gameFilePath) {
    // One index of either edition settles it.
    for (const SavedGameIndex* index : kSavedGameIndexes) {
        const FileResult<QString> found = findSavedGameIndex(working, *index);
        if (!found.ok()) {
            return found.error();
        }
        if (!found.value().isEmpty()) {
            return working;
        }
    }
    if (gameFilePath.isEmpty()) {
        return working;
    }
    return QFileInfo(gameFilePath).absoluteDir();
}
