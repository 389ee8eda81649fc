#include "gamefile/whole_file.h"

#include "gamefile/system_path.h"
#include "gamefile/write_seam.h"

#include <QCoreApplication>

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <optional>
#include <vector>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("WholeFile", text);
}

// Linux follows at most 40 links in one path.
constexpr int kMostLinks = 40;
constexpr qint64 kReadChunk = 1 << 16;

// A descriptor closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return descriptor_; }
    // Closes it, with close's own result: a delayed write error shows here.
    int reset() {
        const int result = descriptor_ >= 0 ? ::close(descriptor_) : 0;
        descriptor_ = -1;
        return result;
    }

private:
    int descriptor_;
};

QByteArray encoded(const QString& path) {
    return SystemPath::encode(path);
}

// Blocks the signals that end a program from the terminal for as long as it lives; one that
// came meanwhile is delivered when it goes.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
            sigaddset(&held, signal);
        }
        ::pthread_sigmask(SIG_BLOCK, &held, &before_);
    }
    ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t before_;
};

// The folder of an absolute path, or "." for a bare name.
QString folderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QStringLiteral(".") : path.left(std::max<qsizetype>(slash, 1));
}

// The temporary file of a replace is named after the file it replaces, so that one a killed
// replace left behind is known for what it is: ".tc2e.exe.korvane-" and six letters or digits.
QString temporaryPrefix(const QString& target) {
    return u'.' + target.mid(target.lastIndexOf(u'/') + 1) + QStringLiteral(".korvane-");
}
constexpr qsizetype kTemporaryLetters = 6;

bool isTemporaryName(const QByteArray& name, const QByteArray& prefix) {
    if (name.size() != prefix.size() + kTemporaryLetters || !name.startsWith(prefix)) {
        return false;
    }
    for (qsizetype i = prefix.size(); i < name.size(); ++i) {
        if (!std::isalnum(static_cast<unsigned char>(name.at(i)))) {
            return false;
        }
    }
    return true;
}

// The mode a new file gets from open(0666) under the process's umask.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

FileResult<> writeAll(int descriptor, const QString& path, const QByteArray& bytes) {
    qint64 written = 0;
    if (const int error =
            WriteSeam::writeAll(descriptor, bytes.constData(), bytes.size(), written)) {
        return FileError{path,
                         tr("the new contents could not be written: %1").arg(systemReason(error))};
    }
    if (written < bytes.size()) {
        return FileError{path, shortWriteReason(written, bytes.size())};
    }
    return {};
}

// Gives the temporary file what the file it replaces has, or the usual mode of a new file.
FileResult<> takeOwnerAndMode(int descriptor, const QString& path,
                              const std::optional<struct stat>& replaced) {
    struct stat made {};
    if (::fstat(descriptor, &made) != 0) {
        return FileError{path, systemReason(errno)};
    }
    if (replaced && (made.st_uid != replaced->st_uid || made.st_gid != replaced->st_gid) &&
        ::fchown(descriptor, replaced->st_uid, replaced->st_gid) != 0) {
        return FileError{path, tr("the new file could not be given the owner and group of the "
                                  "file it replaces: %1")
                                   .arg(systemReason(errno))};
    }
    const mode_t mode = replaced ? (replaced->st_mode & 07777) : newFileMode();
    if (::fchmod(descriptor, mode) != 0) {
        return FileError{path, tr("the new file could not be given the permissions of the file "
                                  "it replaces: %1")
                                   .arg(systemReason(errno))};
    }
    return {};
}

FileResult<> syncFolder(const QString& folder, const QString& path) {
    Descriptor directory(::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Some file systems cannot sync a folder; the rename is then as safe as they make it.
    if (directory.get() < 0 || (WriteSeam::sync(directory.get()) != 0 && errno != EINVAL)) {
        return FileError{path,
                         tr("the file was replaced, but its folder could not be synced to the "
                            "disk: %1")
                             .arg(systemReason(errno)),
                         true};
    }
    return {};
}

}  // namespace

QString resolvedPath(const QString& path) {
    QString current = path;
    for (int links = 0; links < kMostLinks; ++links) {
        char resolved[PATH_MAX];
        if (::realpath(encoded(current).constData(), resolved)) {
            return SystemPath::decode(resolved);
        }
        // Not there yet: the folder is resolved by the system and the name kept, and a link
        // that points nowhere yet is followed from the folder it stands in.
        const QString folder = folderOf(current);
        const QString name = current.mid(current.lastIndexOf(u'/') + 1);
        if (!::realpath(encoded(folder).constData(), resolved)) {
            return current;
        }
        const QString resolvedFolder = SystemPath::decode(resolved);
        QString inFolder =
            (resolvedFolder == QStringLiteral("/") ? QString() : resolvedFolder) + u'/' + name;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(encoded(inFolder).constData(), target, sizeof target - 1);
        if (length < 0) {
            return inFolder;
        }
        const QString link = SystemPath::decode(QByteArray(target, length));
        current = link.startsWith(u'/') ? link : resolvedFolder + u'/' + link;
    }
    return current;
}

FileResult<QByteArray> readAtMost(const QString& path, qint64 limit) {
    const bool standardInput = path == QStringLiteral("-");
    Descriptor file(standardInput ? ::dup(STDIN_FILENO)
                                  : ::open(encoded(path).constData(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) {
        return FileError{path, systemReason(errno)};
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        return FileError{path, systemReason(errno)};
    }
    if (S_ISDIR(status.st_mode)) {
        return FileError{path, folderReason()};
    }
    QByteArray bytes;
    if (S_ISREG(status.st_mode)) {
        bytes.reserve(qsizetype(std::min<qint64>(status.st_size, limit) + 1));
    }
    while (bytes.size() <= limit) {
        const qint64 wanted = std::min<qint64>(kReadChunk, limit + 1 - bytes.size());
        const qsizetype before = bytes.size();
        bytes.resize(before + qsizetype(wanted));
        const ssize_t got = ::read(file.get(), bytes.data() + before, std::size_t(wanted));
        if (got < 0 && errno == EINTR) {
            bytes.resize(before);
            continue;
        }
        if (got < 0) {
            return FileError{path, systemReason(errno)};
        }
        bytes.resize(before + got);
        if (got == 0) {
            break;
        }
    }
    return bytes;
}

FileResult<> replaceWholeFile(const QString& path, const QByteArray& bytes,
                              const struct stat* mustReplace) {
    const QString target = resolvedPath(path);
    std::optional<struct stat> replaced;
    struct stat status {};
    if (::stat(encoded(target).constData(), &status) == 0) {
        if (const std::optional<QString> kind = fileKindReason(status.st_mode)) {
            return FileError{path, *kind};
        }
        replaced = status;
    } else if (errno != ENOENT || mustReplace) {
        return FileError{path, systemReason(errno)};
    }
    if (mustReplace && (!replaced || replaced->st_dev != mustReplace->st_dev ||
                        replaced->st_ino != mustReplace->st_ino)) {
        return FileError{path, tr("the file was changed by another program since Korvane read "
                                  "it; nothing was written")};
    }

    const QString folder = folderOf(target);
    QByteArray temporaryName = encoded(folder + u'/' + temporaryPrefix(target)) + "XXXXXX";
    // Ctrl+C or a hang-up while the temporary file exists would leave it in the game's folder:
    // such a signal waits until the file has taken the game file's place or is gone.
    const SignalsHeld held;
    Descriptor temporary(::mkostemp(temporaryName.data(), O_CLOEXEC));
    if (temporary.get() < 0) {
        return FileError{
            path,
            tr("a temporary file could not be made in its folder: %1").arg(systemReason(errno))};
    }
    FileResult<> done = writeAll(temporary.get(), path, bytes);
    // Owner and mode before the sync, so that the sync keeps them too.
    if (done.ok()) {
        done = takeOwnerAndMode(temporary.get(), path, replaced);
    }
    if (done.ok() && WriteSeam::sync(temporary.get()) != 0) {
        done = FileError{
            path,
            tr("the new contents could not be synced to the disk: %1").arg(systemReason(errno))};
    }
    if (done.ok() && temporary.reset() != 0) {
        done = FileError{path,
                         tr("the new contents could not be written: %1").arg(systemReason(errno))};
    }
    if (done.ok() && ::rename(temporaryName.constData(), encoded(target).constData()) != 0) {
        done = FileError{path, tr("the new file could not take the place of the old one: %1")
                                   .arg(systemReason(errno))};
    }
    if (!done.ok()) {
        ::unlink(temporaryName.constData());
        return done;
    }
    return syncFolder(folder, path);
}

bool canGiveOwnerOf(const struct stat& replaced) {
    const uid_t user = ::geteuid();
    if (user == 0) {
        return true;
    }
    if (replaced.st_uid != user) {
        return false;
    }
    if (replaced.st_gid == ::getegid()) {
        return true;
    }
    std::vector<gid_t> groups(std::size_t(std::max(::getgroups(0, nullptr), 0)));
    groups.resize(std::size_t(std::max(::getgroups(int(groups.size()), groups.data()), 0)));
    return std::find(groups.begin(), groups.end(), replaced.st_gid) != groups.end();
}

void removeLeftTemporaries(const QString& path) {
    const QString target = resolvedPath(path);
    const QByteArray prefix = encoded(temporaryPrefix(target));
    DIR* folder = ::opendir(encoded(folderOf(target)).constData());
    if (!folder) {
        return;
    }
    while (const dirent* entry = ::readdir(folder)) {
        const QByteArray name(entry->d_name);
        struct stat status {};
        if (isTemporaryName(name, prefix) &&
            ::fstatat(::dirfd(folder), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode)) {
            ::unlinkat(::dirfd(folder), entry->d_name, 0);
        }
    }
    ::closedir(folder);
}
