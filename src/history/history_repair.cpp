#include "history/game_history.h"

#include "gamefile/edition.h"
#include "gamefile/system_path.h"
#include "history/history_rows.h"
#include "history/kept_store.h"
#include "history/store_files.h"
#include "history/store_layout.h"
#include "history/vouched_original.h"

#include <QDateTime>

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

// Setting a damaged history aside, keeping the kept original where it is sound.

namespace {

FileResult<QStringList> namesIn(const QString& folder) {
    DIR* directory = ::opendir(SystemPath::encode(folder).constData());
    if (!directory) {
        return errno == ENOENT ? FileResult<QStringList>(QStringList())
                               : FileError{folder, systemReason(errno)};
    }
    QStringList names;
    while (const dirent* entry = ::readdir(directory)) {
        const QString name = SystemPath::decode(entry->d_name);
        if (name != QStringLiteral(".") && name != QStringLiteral("..")) {
            names.append(name);
        }
    }
    ::closedir(directory);
    return names;
}

FileResult<> moveInto(const QString& from, const QString& folder) {
    const QString to = folder + from.mid(from.lastIndexOf(u'/'));
    if (::rename(SystemPath::encode(from).constData(), SystemPath::encode(to).constData()) != 0) {
        return FileError{from, systemReason(errno)};
    }
    return {};
}

}  // namespace

FileResult<GameHistory::Repair> GameHistory::repairKeeping(const QString& gamePath,
                                                           const QByteArray& now) {
    const QString key = StoreLayout::keyPath(gamePath);
    const QString folder = StoreLayout::folderOf(key);
    // Held while it is set aside where SQLite can still hold it; a database too damaged to be
    // held is no history another Korvane can be writing.
    FileResult<std::optional<HistoryDatabase>> lock =
        HistoryDatabase::open(key, HistoryDatabase::Hold::Held, HistoryDatabase::Create::No);
    if (!lock.ok() && !lock.error().damaged) {
        return lock.error();
    }
    const std::optional<VouchedOriginal::Vouched> sound =
        VouchedOriginal::find(gamePath, lock.ok() && lock.value() ? &*lock.value() : nullptr);
    Repair repair;
    repair.aside = folder + QStringLiteral(".damaged-") +
                   QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    repair.originalKept = sound.has_value();
    if (auto made = StoreFiles::makeFolder(repair.aside); !made.ok()) {
        return made.error();
    }
    // The folder itself may be what is damaged (a link or a file in its place): it goes aside
    // whole, never listed through.
    if (const FileResult<bool> isFolder = StoreFiles::isFolder(folder); !isFolder.ok()) {
        if (auto moved = moveInto(folder, repair.aside); !moved.ok()) {
            return moved.error();
        }
    } else {
        const FileResult<QStringList> names = namesIn(folder);
        if (!names.ok()) {
            return names.error();
        }
        const QStringList keptNames{StoreLayout::copyOf(key).mid(folder.size() + 1),
                                    StoreLayout::recordOf(key).mid(folder.size() + 1)};
        for (const QString& name : names.value()) {
            if (sound && keptNames.contains(name)) {
                continue;
            }
            if (auto moved = moveInto(folder + u'/' + name, repair.aside); !moved.ok()) {
                return moved.error();
            }
        }
    }
    lock = FileError{};
    if (!sound) {
        if (auto kept = KeptStore::keepUnderLock(key, now); !kept.ok()) {
            return kept.error();
        }
        return repair;
    }
    FileResult<std::optional<HistoryDatabase>> database =
        HistoryDatabase::open(key, HistoryDatabase::Hold::Held, HistoryDatabase::Create::Yes);
    if (!database.ok()) {
        return database.error();
    }
    HistoryDatabase& fresh = *database.value();
    if (auto begun = fresh.exec("BEGIN IMMEDIATE"); !begun.ok()) {
        return begun.error();
    }
    FileResult<> made = HistoryRows::makeSchema(fresh);
    if (made.ok()) {
        made = HistoryRows::keepOriginal(fresh, {SystemPath::encode(key), sound->original.keptAt,
                                                 sound->original.size, sound->original.xxh128});
    }
    if (made.ok()) {
        made = VouchedOriginal::writeNote(key, sound->original);
    }
    if (made.ok()) {
        made = fresh.exec("COMMIT");
    }
    if (!made.ok()) {
        (void)fresh.exec("ROLLBACK");
        return made.error();
    }
    // A sound copy of the earlier form, kept in the folder, goes to the shared one that the new
    // history's schema names.
    KeptStore::shareUnderLock(fresh);
    return repair;
}
