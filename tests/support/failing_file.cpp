/*
 * Simulates disk faults by installing hooks in WriteSeam and, except for the folder-only fault, in
 * SqliteFaults as well. For a limited disk, a QFile subclass, a raw write hook and an SQLite hook
 * add to one shared byte count, so the budget is spent across all three routes. Destructors put
 * empty hooks in place instead of bringing back earlier ones, so these objects must not overlap.
 */
#include "support/failing_file.h"

#include "gamefile/write_seam.h"
#include "history/store_layout.h"
#include "support/failing_sqlite.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

class FailingFile : public QFile {
public:
    FailingFile(const QString& path, qint64 budget, std::shared_ptr<qint64> written)
        : QFile(path), budget_(budget), written_(std::move(written)) {}

protected:
    qint64 writeData(const char* data, qint64 length) override {
        // All or nothing: with a budget of 10 and 8 bytes written, a 4-byte write fails whole and
        // the count stays at 8.
        if (*written_ + length > budget_) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        const qint64 result = QFile::writeData(data, length);
        if (result > 0) {
            *written_ += result;
        }
        return result;
    }

private:
    qint64 budget_;
    std::shared_ptr<qint64> written_;
};

}  // namespace

FailingWrites::FailingWrites(qint64 budget, Writes which) : written_(std::make_shared<qint64>(0)) {
    const auto isSpared = [which](const QString& path) {
        // Both paths are made canonical so that symbolic links do not hide a match. An empty
        // folder must be ruled out, or the prefix would be just "/" and match every absolute path;
        // the added slash keeps a sibling such as data2 from matching data.
        const QString folder = QFileInfo(StoreLayout::folder()).canonicalFilePath();
        return which == Writes::OutsideDataFolder && !folder.isEmpty() &&
               QFileInfo(path).canonicalFilePath().startsWith(folder + u'/');
    };
    WriteSeam::Hooks hooks;
    hooks.device = [budget, written = written_,
                    isSpared](const QString& path) -> std::unique_ptr<QFile> {
        if (isSpared(path)) {
            return std::make_unique<QFile>(path);
        }
        return std::make_unique<FailingFile>(path, budget, written);
    };
    // As a full disk does: what fits is written, then the next write fails.
    hooks.write = [budget, written = written_, isSpared](int descriptor, const char* data,
                                                         qint64 size) {
        // The hook gets only a descriptor, so its path is read back from the link under /proc.
        if (isSpared(QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(descriptor)))) {
            return qint64(::write(descriptor, data, std::size_t(size)));
        }
        // With a budget of 10 and 8 bytes written, a 4-byte write stores 2 and returns 2; the next
        // finds no room and fails.
        const qint64 room = std::min(size, budget - *written);
        if (room <= 0) {
            errno = ENOSPC;
            return qint64(-1);
        }
        const qint64 result = ::write(descriptor, data, std::size_t(room));
        if (result > 0) {
            *written += result;
        }
        return result;
    };
    WriteSeam::install(std::move(hooks));
    SqliteFaults::install(
        {[budget, written = written_, isSpared](const char* path, long long size) {
             if (isSpared(QFile::decodeName(path))) {
                 return 0;
             }
             // A refused write leaves the count alone, so a smaller one may still fit afterwards.
             if (*written + size > budget) {
                 return SQLITE_FULL;
             }
             *written += size;
             return 0;
         },
         {},
         {}});
}

FailingWrites::~FailingWrites() {
    WriteSeam::install({});
    SqliteFaults::install({});
}

FailingSyncs::FailingSyncs() {
    WriteSeam::Hooks hooks;
    hooks.sync = [](int) {
        errno = EIO;
        return -1;
    };
    WriteSeam::install(std::move(hooks));
    // The hooks go by position: write, sync, read.
    SqliteFaults::install({{}, [](const char*) { return SQLITE_IOERR_FSYNC; }, {}});
}

FailingSyncs::~FailingSyncs() {
    WriteSeam::install({});
    SqliteFaults::install({});
}

FailingFolderSyncs::FailingFolderSyncs() {
    WriteSeam::Hooks hooks;
    hooks.sync = [](int descriptor) {
        // Only a descriptor known to be a folder fails; if fstat itself fails, the real fsync
        // decides.
        struct stat status {};
        if (::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
            errno = EIO;
            return -1;
        }
        return ::fsync(descriptor);
    };
    WriteSeam::install(std::move(hooks));
}

FailingFolderSyncs::~FailingFolderSyncs() {
    WriteSeam::install({});
}
