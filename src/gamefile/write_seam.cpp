/*
 * Passes each file operation to the installed hook, or to the system when that hook is empty. The
 * hooks are looked up at every call, so an install() counts from the next one, and writeAll() goes
 * through write(), so a write hook governs it too.
 */
#include "gamefile/write_seam.h"

#include <cerrno>

#include <unistd.h>

namespace WriteSeam {

namespace {

Hooks& hooks() {
    static Hooks installed;
    return installed;
}

}  // namespace

void install(Hooks replacement) {
    hooks() = std::move(replacement);
}

std::unique_ptr<QFile> device(const QString& path) {
    if (hooks().device) {
        return hooks().device(path);
    }
    return std::make_unique<QFile>(path);
}

qint64 write(int descriptor, const char* data, qint64 size) {
    if (hooks().write) {
        return hooks().write(descriptor, data, size);
    }
    return ::write(descriptor, data, std::size_t(size));
}

int writeAll(int descriptor, const char* data, qint64 size, qint64& done) {
    done = 0;
    while (done < size) {
        const qint64 written = write(descriptor, data + done, size - done);
        // done has not moved, so the same bytes are tried again.
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            return errno;
        }
        // Without this stop, a write that keeps returning 0 would loop forever.
        if (written == 0) {
            return 0;
        }
        done += written;
    }
    return 0;
}

int sync(int descriptor) {
    if (hooks().sync) {
        return hooks().sync(descriptor);
    }
    return ::fsync(descriptor);
}

int status(int descriptor, struct stat* status) {
    if (hooks().status) {
        return hooks().status(descriptor, status);
    }
    return ::fstat(descriptor, status);
}

}  // namespace WriteSeam
