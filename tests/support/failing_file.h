#pragma once

#include <QtGlobal>

#include <memory>

// A disk that fails like a full one: every write Korvane makes (a field, a saved-game index, a
// whole-file replace) goes through until budget bytes have been written across every opening,
// then a write fails with "No space left on device". Installed for the lifetime of the object.
class FailingWrites {
public:
    // Which writes the disk fails: every one, or all but those to the user's data folder
    // (StoreLayout::folder()), as when the game lies on another disk than the history and
    // kept originals, which are then still written.
    enum class Writes { All, OutsideDataFolder };

    explicit FailingWrites(qint64 budget, Writes which = Writes::All);
    ~FailingWrites();
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;

    qint64 written() const { return *written_; }

private:
    std::shared_ptr<qint64> written_;
};

// A disk whose sync fails with an input/output error, for the lifetime of the object; writes go
// through.
class FailingSyncs {
public:
    FailingSyncs();
    ~FailingSyncs();
    FailingSyncs(const FailingSyncs&) = delete;
    FailingSyncs& operator=(const FailingSyncs&) = delete;
};

// A disk where a file's new contents sync but its folder does not, with an input/output error,
// for the lifetime of the object: a replace fails after the new file has taken the old one's
// place.
class FailingFolderSyncs {
public:
    FailingFolderSyncs();
    ~FailingFolderSyncs();
    FailingFolderSyncs(const FailingFolderSyncs&) = delete;
    FailingFolderSyncs& operator=(const FailingFolderSyncs&) = delete;
};
