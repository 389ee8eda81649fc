/*
 * Wraps the read seam's open and read in hooks that pass each call to the system and tally the
 * successful ones by path. The hooks and the object share one Counts through a shared pointer, and
 * a read finds its path through the descriptor that the open hook recorded.
 */
#include "support/counting_reads.h"

#include "gamefile/read_seam.h"
#include "gamefile/system_path.h"

#include <fcntl.h>
#include <unistd.h>

CountingReads::CountingReads() : counts_(std::make_shared<Counts>()) {
    ReadSeam::Hooks hooks;
    hooks.open = [counts = counts_](const QString& path, int flags) {
        const int descriptor = ::open(SystemPath::encode(path).constData(), flags);
        if (descriptor >= 0) {
            ++counts->openings[path];
            // A descriptor number the system hands out again replaces its earlier path, so later
            // reads count for the newest file.
            counts->opened[descriptor] = path;
        }
        return descriptor;
    };
    hooks.read = [counts = counts_](int descriptor, char* data, qint64 size, qint64 offset) {
        const qint64 got = ::pread(descriptor, data, std::size_t(size), offset);
        if (got > 0) {
            counts->bytes[counts->opened.value(descriptor)] += got;
        }
        return got;
    };
    ReadSeam::install(std::move(hooks));
}

CountingReads::~CountingReads() {
    ReadSeam::install({});
}

int CountingReads::openings(const QString& path) const {
    return counts_->openings.value(path);
}

qint64 CountingReads::bytesRead(const QString& path) const {
    return counts_->bytes.value(path);
}
