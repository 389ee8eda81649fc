#pragma once

#include "gamefile/file_error.h"

#include <QByteArray>
#include <QString>

// The kept originals that the histories share, one file for each distinct original
// (StoreLayout::sharedCopyOf), whatever paths it was seen at. A copy is made, or comes to be named
// by a history, or is dropped, only under the copies' lock, so that a history never comes to name
// a copy that another Korvane is dropping.
namespace SharedCopies {

// The copies' lock, held for as long as it lives.
class Lock {
public:
    static FileResult<Lock> take();
    Lock(Lock&& other) noexcept;
    Lock& operator=(Lock&&) = delete;
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    ~Lock();

private:
    explicit Lock(int descriptor) : descriptor_(descriptor) {}
    int descriptor_ = -1;
};

// Makes the shared copy of bytes unless it stands there already, holding them; the caller holds
// the lock. A file at its name that holds other bytes is no copy of them: it is set aside beside
// it ("<name>.damaged-<UTC time>"), never written over. Whether a copy was made now.
FileResult<bool> ensure(const QByteArray& bytes);

// Removes the copy made now by ensure, which no history came to name; the caller holds the lock.
void unmake(const QByteArray& checksum);

// Drops the shared copy of checksum unless a history still names it. Where any history cannot be
// read, the copy is kept: a copy too many is better than one lost.
void dropUnlessNamed(const QByteArray& checksum);

}  // namespace SharedCopies
