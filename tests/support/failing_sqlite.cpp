/*
 * Puts a layer between SQLite and the system's VFS. Opening a file through it builds a LayerFile
 * whose method table points here; reads, writes and syncs first ask the current hook, and a
 * nonzero answer is returned without touching the real file. The other file methods just forward.
 * The hooks are one global set without a lock, so they should be changed only while no other
 * thread uses SQLite.
 */
#include "support/failing_sqlite.h"

#include <sqlite3.h>

#include <cstring>
#include <string>

namespace SqliteFaults {

namespace {

Hooks& hooks() {
    static Hooks installed;
    return installed;
}

sqlite3_vfs* system() {
    // Must first run before the layer is registered: afterwards the default VFS is the layer
    // itself, and open would call itself without end. Building the layer in install ensures this
    // order.
    static sqlite3_vfs* found = sqlite3_vfs_find(nullptr);
    return found;
}

// The file as this layer opened it: the system's file after it, in the same allocation.
struct LayerFile {
    // Has to stay the first member, since SQLite's sqlite3_file pointer is cast to LayerFile and
    // back.
    sqlite3_file base;
    sqlite3_file* real;
    std::string path;
};

sqlite3_file* real(sqlite3_file* file) {
    return reinterpret_cast<LayerFile*>(file)->real;
}

int close(sqlite3_file* file) {
    auto* layer = reinterpret_cast<LayerFile*>(file);
    const int result = layer->real->pMethods->xClose(layer->real);
    // SQLite owns the memory and runs no destructors, so the string is ended by hand.
    layer->path.~basic_string();
    return result;
}
int read(sqlite3_file* file, void* data, int size, sqlite3_int64 offset) {
    if (hooks().read) {
        if (const int failure = hooks().read(reinterpret_cast<LayerFile*>(file)->path.c_str())) {
            return failure;
        }
    }
    return real(file)->pMethods->xRead(real(file), data, size, offset);
}
int write(sqlite3_file* file, const void* data, int size, sqlite3_int64 offset) {
    if (hooks().write) {
        if (const int failure =
                hooks().write(reinterpret_cast<LayerFile*>(file)->path.c_str(), size)) {
            return failure;
        }
    }
    return real(file)->pMethods->xWrite(real(file), data, size, offset);
}
int truncate(sqlite3_file* file, sqlite3_int64 size) {
    return real(file)->pMethods->xTruncate(real(file), size);
}
int sync(sqlite3_file* file, int flags) {
    if (hooks().sync) {
        if (const int failure = hooks().sync(reinterpret_cast<LayerFile*>(file)->path.c_str())) {
            return failure;
        }
    }
    return real(file)->pMethods->xSync(real(file), flags);
}
int fileSize(sqlite3_file* file, sqlite3_int64* size) {
    return real(file)->pMethods->xFileSize(real(file), size);
}
int lock(sqlite3_file* file, int level) {
    return real(file)->pMethods->xLock(real(file), level);
}
int unlock(sqlite3_file* file, int level) {
    return real(file)->pMethods->xUnlock(real(file), level);
}
int checkReservedLock(sqlite3_file* file, int* reserved) {
    return real(file)->pMethods->xCheckReservedLock(real(file), reserved);
}
int fileControl(sqlite3_file* file, int operation, void* argument) {
    return real(file)->pMethods->xFileControl(real(file), operation, argument);
}
int sectorSize(sqlite3_file* file) {
    return real(file)->pMethods->xSectorSize(real(file));
}
int deviceCharacteristics(sqlite3_file* file) {
    return real(file)->pMethods->xDeviceCharacteristics(real(file));
}

// Version 1 tells SQLite that the shared-memory and memory-mapping methods, null here, are not
// offered.
const sqlite3_io_methods kMethods = {1,
                                     close,
                                     read,
                                     write,
                                     truncate,
                                     sync,
                                     fileSize,
                                     lock,
                                     unlock,
                                     checkReservedLock,
                                     fileControl,
                                     sectorSize,
                                     deviceCharacteristics,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr};

int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* layer = reinterpret_cast<LayerFile*>(file);
    layer->base.pMethods = nullptr;
    // The system's file starts right behind the LayerFile, in the extra room that szOsFile asks
    // for.
    layer->real = reinterpret_cast<sqlite3_file*>(layer + 1);
    const int result = system()->xOpen(system(), name, layer->real, flags, outFlags);
    // SQLite calls xClose whenever pMethods is set, even after a failed open. The layer therefore
    // follows the real file: path is constructed exactly when close will later destroy it. The
    // name is null for a temporary file, which gets an empty path.
    if (layer->real->pMethods) {
        new (&layer->path) std::string(name ? name : "");
        layer->base.pMethods = &kMethods;
    }
    return result;
}

sqlite3_vfs& layer() {
    static sqlite3_vfs vfs = [] {
        // Starting from a copy keeps the system's own functions for deleting files, checking
        // access and the like, so those bypass the hooks.
        sqlite3_vfs made = *system();
        made.szOsFile = int(sizeof(LayerFile)) + system()->szOsFile;
        made.zName = "korvane-test-faults";
        made.pNext = nullptr;
        made.xOpen = open;
        return made;
    }();
    return vfs;
}

}  // namespace

void install(Hooks replacement) {
    // Registration happens once, on the first call, and makes the layer the default; connections
    // opened earlier keep the VFS they had.
    static const bool registered = sqlite3_vfs_register(&layer(), 1) == SQLITE_OK;
    (void)registered;
    // Files already open follow the new hooks at once, because each call looks them up afresh.
    hooks() = std::move(replacement);
}

}  // namespace SqliteFaults
