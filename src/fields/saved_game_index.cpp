#include "fields/saved_game_index.h"

#include "fields/saved_games_folder.h"
#include "gamefile/code_page.h"
#include "gamefile/file_lock.h"
#include "gamefile/game_file.h"
#include "gamefile/read_seam.h"
#include "gamefile/system_path.h"
#include "gamefile/write_seam.h"

#include <QCoreApplication>

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("SavedGameIndex", text);
}

// The game's index files hold a few dozen 80-byte entries; a file far longer under an index's
// name is another file (a link to the game file, say), which a name must never be written into.
constexpr qint64 kLargestIndex = 64 * 1024;

// A descriptor closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() { ::close(descriptor_); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

// Opens an existing index under the lock every Korvane takes on a file it writes, and refuses
// what is no index: a device or a pipe would take the name and keep nothing, a symbolic link
// leads to a file of another program (the game file, say), and a file far longer than an index
// is another file under the index's name (a hard link to the game file).
FileResult<int> openIndex(const QString& path, int flags, FileLock::Kind kind) {
    const QByteArray name = SystemPath::encode(path);
    struct stat named {};
    struct stat target {};
    if (::lstat(name.constData(), &named) == 0 && S_ISLNK(named.st_mode) &&
        ::stat(name.constData(), &target) == 0 && S_ISREG(target.st_mode)) {
        return FileError{path, tr("this is a symbolic link to another file, which a saved "
                                  "game's name is never written through")};
    }
    FileResult<int> descriptor = FileLock::openLocked(path, flags | O_NOFOLLOW, kind);
    if (!descriptor.ok()) {
        return descriptor;
    }
    struct stat status {};
    std::optional<FileError> refusal;
    if (::fstat(descriptor.value(), &status) != 0) {
        refusal = FileError{path, systemReason(errno)};
    } else if (status.st_size > kLargestIndex) {
        refusal = FileError{path, tr("the file is %1 bytes long, far longer than a saved-game "
                                     "index, so it is another file under the index's name")
                                      .arg(status.st_size)};
    }
    if (refusal) {
        ::close(descriptor.value());
        return *refusal;
    }
    return descriptor;
}

// Opens the index for a save, making it when it is missing.
FileResult<int> openIndexForWriting(const QString& path) {
    const QByteArray name = SystemPath::encode(path);
    struct stat status {};
    if (::lstat(name.constData(), &status) != 0 && errno == ENOENT) {
        const int made = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (made < 0 && errno != EEXIST) {
            return FileError{path, systemReason(errno)};
        }
        if (made >= 0) {
            ::close(made);
        }
    }
    return openIndex(path, O_RDWR | O_NONBLOCK, FileLock::Kind::Exclusive);
}

FileResult<> writeAt(int descriptor, const QString& path, qint64 offset, const QByteArray& bytes) {
    if (::lseek(descriptor, offset, SEEK_SET) != offset) {
        return FileError{path, systemReason(errno)};
    }
    qint64 done = 0;
    if (const int error = WriteSeam::writeAll(descriptor, bytes.constData(), bytes.size(), done)) {
        return FileError{path, systemReason(error)};
    }
    if (done < bytes.size()) {
        return FileError{path, shortWriteReason(done, bytes.size())};
    }
    return {};
}

// Unlisted, or listed only in part, a folder could hide an index under another letter case, and
// a save would make a second one beside it.
FileError unlisted(const QDir& folder, int error) {
    return FileError{folder.path(), tr("the folder cannot be listed, so its saved-game index "
                                       "cannot be found: %1")
                                        .arg(systemReason(error))};
}

}  // namespace

QString savedGameLabel(const SavedGameIndex& index, int entry) {
    return tr(index.label).arg(entry);
}

FileResult<QString> findSavedGameIndex(const QDir& folder, const SavedGameIndex& index) {
    const QString exact = QString::fromLatin1(index.readName);
    DIR* listing = ::opendir(SystemPath::encode(folder.path()).constData());
    if (!listing) {
        return unlisted(folder, errno);
    }
    QStringList matches;
    errno = 0;
    while (const dirent* entry = ReadSeam::readEntry(listing)) {
        struct stat status {};
        // Anything but a folder: a device or a pipe under the name must be found, and refused,
        // not passed by.
        if (::strcasecmp(entry->d_name, index.readName) == 0 &&
            !(::fstatat(::dirfd(listing), entry->d_name, &status, 0) == 0 &&
              S_ISDIR(status.st_mode))) {
            matches.append(QString::fromLatin1(entry->d_name));
        }
        errno = 0;
    }
    const int listed = errno;
    ::closedir(listing);
    if (listed != 0) {
        return unlisted(folder, listed);
    }
    if (matches.isEmpty()) {
        return QString();
    }
    matches.sort();
    // Here two files can differ only in letter case, where the game's own system would see one.
    // The game names the file exactly so, so that spelling is the one its saved games belong to
    // and any other is most likely a stray copy. Loading and saving both come through here, so
    // whichever is chosen, the names shown are the names saved over.
    return folder.filePath(matches.contains(exact) ? exact : matches.first());
}

FileResult<QString> ReadSavedGameName(const QDir& folder, const SavedGameIndex& index, int entry) {
    QByteArray field(kSavedGameNameWidth, '\0');
    const FileResult<QString> path = findSavedGameIndex(folder, index);
    if (!path.ok()) {
        return path.error();
    }
    if (path.value().isEmpty()) {
        return CodePage::decode(field);
    }
    const FileResult<int> opened =
        openIndex(path.value(), O_RDONLY | O_NONBLOCK, FileLock::Kind::Shared);
    if (!opened.ok()) {
        return opened.error();
    }
    const Descriptor file(opened.value());
    // Bytes the file does not have stay zero.
    const ssize_t got = ::pread(file.get(), field.data(), std::size_t(kSavedGameNameWidth),
                                savedGameNamePosition(entry).offset());
    if (got < 0) {
        return FileError{path.value(), systemReason(errno)};
    }
    return CodePage::decode(field);
}

FileResult<QStringList> ReadSavedGameNames(const QDir& folder, const SavedGameIndex& index) {
    // Up to the last name field; bytes the file does not have stay zero.
    QByteArray entries(savedGameNamePosition(kSavedGameEntries).offset() + kSavedGameNameWidth,
                       '\0');
    const FileResult<QString> path = findSavedGameIndex(folder, index);
    if (!path.ok()) {
        return path.error();
    }
    if (!path.value().isEmpty()) {
        const FileResult<int> opened =
            openIndex(path.value(), O_RDONLY | O_NONBLOCK, FileLock::Kind::Shared);
        if (!opened.ok()) {
            return opened.error();
        }
        const Descriptor file(opened.value());
        if (::pread(file.get(), entries.data(), std::size_t(entries.size()), 0) < 0) {
            return FileError{path.value(), systemReason(errno)};
        }
    }
    QStringList names;
    for (int entry = 1; entry <= kSavedGameEntries; ++entry) {
        names.append(CodePage::decode(
            entries.mid(savedGameNamePosition(entry).offset(), kSavedGameNameWidth)));
    }
    return names;
}

FileResult<QString> savedGameIndexToWrite(const QDir& folder, const SavedGameIndex& index) {
    FileResult<QString> found = findSavedGameIndex(folder, index);
    if (!found.ok() || !found.value().isEmpty()) {
        return found;
    }
    return folder.filePath(QString::fromLatin1(index.saveName));
}

FileResult<> WriteSavedGameName(const QDir& folder, const SavedGameIndex& index, int entry,
                                const QString& name) {
    const FileResult<QString> found = findSavedGameIndex(folder, index);
    if (!found.ok()) {
        return found.error();
    }
    const QString path = found.value().isEmpty()
                             ? folder.filePath(QString::fromLatin1(index.saveName))
                             : found.value();
    if (found.value().isEmpty()) {
        const FileResult<bool> game = holdsGameFile(folder);
        if (!game.ok()) {
            return game.error();
        }
        // An index made where no game is would hold names the game never sees.
        if (!game.value()) {
            return FileError{path, tr("the file does not exist, and it is not made in a folder "
                                      "that holds no game file")};
        }
    }
    const std::optional<QByteArray> bytes = CodePage::encode(name);
    if (!bytes) {
        return FileError{path, unwritableTextReason(name)};
    }
    if (bytes->size() > kSavedGameNameWidth) {
        return FileError{path, tr("the name \"%1\" does not fit the %2 bytes of a saved game's "
                                  "name")
                                   .arg(name, QString::number(kSavedGameNameWidth))};
    }
    QByteArray field(kSavedGameNameWidth, '\0');
    field.replace(0, bytes->size(), *bytes);

    const FileResult<int> opened = openIndexForWriting(path);
    if (!opened.ok()) {
        return opened.error();
    }
    const Descriptor file(opened.value());
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        return FileError{path, systemReason(errno)};
    }
    const qint64 offset = savedGameNamePosition(entry).offset();
    // Writing past the end would leave what lies between to the file system.
    if (const qint64 gap = offset - status.st_size; gap > 0) {
        if (auto written = writeAt(file.get(), path, status.st_size, QByteArray(gap, '\0'));
            !written.ok()) {
            return written;
        }
    }
    if (auto written = writeAt(file.get(), path, offset, field); !written.ok()) {
        return written;
    }
    if (WriteSeam::sync(file.get()) != 0) {
        return FileError{
            path, tr("the name could not be synced to the disk: %1").arg(systemReason(errno))};
    }
    return {};
}
