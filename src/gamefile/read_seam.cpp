/*
 * Passes each open, read and folder listing to the installed hook or, where there is none, to the
 * system call, deciding anew at every call.
 */
#include "gamefile/read_seam.h"

#include "gamefile/system_path.h"

#include <fcntl.h>
#include <unistd.h>

namespace ReadSeam {

namespace {

Hooks& hooks() {
    static Hooks installed;
    return installed;
}

}  // namespace

void install(Hooks replacement) {
    // The whole set is swapped, so a hook left empty in replacement returns to the system's call.
    hooks() = std::move(replacement);
}

int open(const QString& path, int flags) {
    if (hooks().open) {
        return hooks().open(path, flags);
    }
    return ::open(SystemPath::encode(path).constData(), flags);
}

qint64 read(int descriptor, char* data, qint64 size, qint64 offset) {
    if (hooks().read) {
        return hooks().read(descriptor, data, size, offset);
    }
    return ::pread(descriptor, data, std::size_t(size), offset);
}

dirent* readEntry(DIR* folder) {
    if (hooks().readEntry) {
        return hooks().readEntry(folder);
    }
    return ::readdir(folder);
}

}  // namespace ReadSeam
