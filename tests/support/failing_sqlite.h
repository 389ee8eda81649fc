#pragma once

#include <functional>

// SQLite's writes and syncs of the history's database, as a test wants them to go: through a
// file system layer of SQLite's (a VFS over the system's own) that asks the hooks first. A hook
// returns 0 to let the call through, or the SQLite error it fails with (SQLITE_FULL,
// SQLITE_IOERR_FSYNC, ...); it may also end the process, as a kill would. Empty hooks let every
// call through. The layer is SQLite's default from the first install on.
namespace SqliteFaults {

struct Hooks {
    std::function<int(const char* path, long long size)> write;
    std::function<int(const char* path)> sync;
    std::function<int(const char* path)> read;
};

void install(Hooks replacement);

// Installs hooks for the lifetime of the object.
class Installed {
public:
    explicit Installed(Hooks hooks) { install(std::move(hooks)); }
    ~Installed() { install({}); }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;
};

}  // namespace SqliteFaults
