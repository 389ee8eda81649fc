#include "history/store_layout.h"

#include "gamefile/file_lock.h"
#include "gamefile/system_path.h"
#include "history/kept_original.h"
#include "history/store_files.h"

#include <QCryptographicHash>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace StoreLayout {

namespace {

QString basePath(const QString& key) {
    const QByteArray hash =
        QCryptographicHash::hash(SystemPath::encode(key), QCryptographicHash::Sha256)
            .toHex()
            .left(32);
    return KeptOriginals::folder() + QLatin1Char('/') + QString::fromLatin1(hash);
}

const QString kStepFilePrefix = QStringLiteral("steps-");
const QString kStepFileSuffix = QStringLiteral(".jsonl");
constexpr int kStepFileDigits = 6;

}  // namespace

QString folderOf(const QString& key) {
    return basePath(key);
}

QString copyOf(const QString& key) {
    return folderOf(key) + QStringLiteral("/original.exe");
}

QString noteOf(const QString& key) {
    return folderOf(key) + QStringLiteral("/original.json");
}

QString stepFileOf(const QString& key, int first) {
    return folderOf(key) + QLatin1Char('/') + kStepFilePrefix +
           QStringLiteral("%1").arg(first, kStepFileDigits, 10, QLatin1Char('0')) + kStepFileSuffix;
}

int firstStepOfName(const QString& name) {
    if (name.size() != kStepFilePrefix.size() + kStepFileDigits + kStepFileSuffix.size() ||
        !name.startsWith(kStepFilePrefix) || !name.endsWith(kStepFileSuffix)) {
        return 0;
    }
    bool number = false;
    const int first = name.mid(kStepFilePrefix.size(), kStepFileDigits).toInt(&number);
    return number && first > 0 ? first : 0;
}

QString earlierCopyOf(const QString& key) {
    return basePath(key) + QStringLiteral(".exe");
}

QString earlierNoteOf(const QString& key) {
    return basePath(key) + QStringLiteral(".json");
}

FileResult<Lock> Lock::take(const QString& key) {
    // The data folder is the user's: what stands there instead is no damage to the store.
    if (auto made = StoreFiles::makeFolder(KeptOriginals::folder()); !made.ok()) {
        return FileError{made.error().path, made.error().reason};
    }
    const QString path = basePath(key) + QStringLiteral(".lock");
    const int descriptor =
        ::open(SystemPath::encode(path).constData(),
               O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600);
    if (descriptor < 0) {
        const bool link = errno == ELOOP;
        return FileError{path, link ? StoreFiles::linkReason() : systemReason(errno), false, link};
    }
    Lock lock(descriptor);
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        return FileError{path, *fileKindReason(status.st_mode), false, true};
    }
    if (auto held = FileLock::acquire(descriptor, path); !held.ok()) {
        return held.error();
    }
    return lock;
}

Lock::Lock(Lock&& other) noexcept : descriptor_(other.descriptor_) {
    other.descriptor_ = -1;
}

Lock& Lock::operator=(Lock&& other) noexcept {
    std::swap(descriptor_, other.descriptor_);
    return *this;
}

Lock::~Lock() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

}  // namespace StoreLayout
